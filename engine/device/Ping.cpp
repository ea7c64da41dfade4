/*
 * Resolves a host once, in the constructor, and then tries the resulting addresses one after
 * another with non-blocking TCP connects. TryNext starts an attempt and leaves its socket in fd_;
 * each isDone call looks at that socket and either finishes, keeps waiting or moves on to the next
 * address. Finish is the single place where an outcome and its time are recorded, and done_ stays
 * true from then on. Progress is made only while somebody keeps calling isDone.
 */
#include "engine/device/Ping.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include "engine/time/Time.h"

namespace Tovu::Engine {

// The port is written only on success, but host may already hold text when false is returned, so
// callers must not use it then.
bool Ping::ParseAddress(const std::string& address, std::string& host, int& port) {
    std::string portText;
    if (!address.empty() && address.front() == '[') {
        const std::size_t close = address.find(']');
        if (close == std::string::npos) {
            return false;
        }
        // For "[::1]:8080" close is 4, so the host is the 3 characters "::1" and rest is ":8080".
        host = address.substr(1, close - 1);
        const std::string rest = address.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                return false;
            }
            portText = rest.substr(1);
            if (portText.empty()) {
                return false;
            }
        }
    } else {
        const std::size_t colon = address.find(':');
        if (colon != std::string::npos && address.find(':', colon + 1) != std::string::npos) {
            // More than one colon without brackets: a bare IPv6 address, no port.
            host = address;
        } else if (colon != std::string::npos) {
            host = address.substr(0, colon);
            portText = address.substr(colon + 1);
            if (portText.empty()) {
                return false;
            }
        } else {
            host = address;
        }
    }
    if (host.empty()) {
        return false;
    }
    // An empty portText can only mean that no port was given, because a trailing colon was refused
    // above.
    if (portText.empty()) {
        port = 80;
        return true;
    }
    // At most five digits keeps the sum below at 99999 or less, so it cannot overflow. Leading
    // zeros count: "00080" is port 80, "000080" is refused.
    if (portText.size() > 5) {
        return false;
    }
    int value = 0;
    for (const char c : portText) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) {
        return false;
    }
    port = value;
    return true;
}

// The clock is read before the host is resolved, so the reported time includes the lookup.
Ping::Ping(const std::string& address) : address_(address), startedAt_(Time::realtimeSinceStartup()) {
    std::string host;
    int port = 0;
    if (!ParseAddress(address, host, port)) {
        Finish(false);
        return;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* results = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &results) != 0 || results == nullptr) {
        Finish(false);
        return;
    }
    for (const addrinfo* r = results; r != nullptr; r = r->ai_next) {
        if (r->ai_addrlen == 0 || r->ai_addrlen > sizeof(sockaddr_storage)) {
            continue;
        }
        Candidate c;
        // The address is copied because the resolver's list is freed before the later attempts use
        // it.
        std::memcpy(&c.address, r->ai_addr, r->ai_addrlen);
        c.length = r->ai_addrlen;
        c.family = r->ai_family;
        candidates_.push_back(c);
    }
    freeaddrinfo(results);
    TryNext();
}

Ping::~Ping() {
    CloseSocket();
}

// next_ moves on before the attempt, so each candidate is tried once at most, also when this is
// called again from isDone.
void Ping::TryNext() {
    while (next_ < candidates_.size()) {
        const Candidate& c = candidates_[next_++];
        fd_ = ::socket(c.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            continue;
        }
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&c.address), c.length) == 0) {
            Finish(true);
            return;
        }
        // The attempt goes on in the kernel, after an interrupted connect too, so fd_ stays open
        // and done_ stays false.
        if (errno == EINPROGRESS || errno == EINTR) {
            return;  // polled by isDone()
        }
        CloseSocket();
    }
    Finish(false);
}

bool Ping::isDone() {
    if (done_) {
        return true;
    }
    if (fd_ < 0) {
        // Not started (a test double) or nothing left to try.
        return done_;
    }
    pollfd p{};
    p.fd = fd_;
    // A connecting socket becomes writable when the attempt ends, well or badly; SO_ERROR then
    // tells which.
    p.events = POLLOUT;
    const int ready = ::poll(&p, 1, 0);
    if (ready <= 0) {
        return false;
    }
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        error = errno;
    }
    if (error == 0 && (p.revents & (POLLERR | POLLHUP)) == 0) {
        Finish(true);
        return true;
    }
    if (error == EINPROGRESS || error == EALREADY) {
        return false;
    }
    CloseSocket();
    // The next address may fail at once, connect at once or still be pending, so done_ gives the
    // answer.
    TryNext();
    return done_;
}

// Elapsed seconds become rounded milliseconds: 0.0126 s gives 13. A clock that has not advanced
// gives 0.
void Ping::Finish(bool succeeded) {
    CloseSocket();
    done_ = true;
    succeeded_ = succeeded;
    const double elapsed = Time::realtimeSinceStartup() - startedAt_;
    timeMs_ = elapsed > 0 ? static_cast<int>(std::lround(elapsed * 1000.0)) : 0;
}

// Resetting fd_ to -1 makes a second call harmless, as when the destructor runs after Finish.
void Ping::CloseSocket() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace Tovu::Engine
