// The loopback server used by this folder's tests (see LoopbackHttpServer.h). No test cases live here.
#include "engine/net/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace Tovu::Engine {

namespace {
// Serve gives up on a connection once its buffer would grow past this, 67,108,864 bytes, so a
// runaway client cannot exhaust the test process's memory.
constexpr std::size_t kMaxRequestBytes = 64 * 1024 * 1024;

// Port and address go in network byte order. Port 0 asks the kernel for a free port, which
// getsockname then reveals.
sockaddr_in Loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

std::string Lower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which plain
    // char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) {
        return {};
    }
    // The length runs from first to last non-blank inclusive: " close " gives a = 1 and last = 5,
    // so 5 characters are kept.
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}
}  // namespace

// The acceptor thread starts last, because it uses listenFd_ and stopPipe_ at once. The socket is
// already listening by then, so a client may connect as soon as the constructor returns, even
// before the first accept.
LoopbackHttpServer::LoopbackHttpServer() {
    if (::pipe(stopPipe_) != 0) {
        throw std::runtime_error("pipe failed");
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = Loopback(0);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0) {
        throw std::runtime_error("cannot listen on loopback");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

// The order matters. The byte in the pipe wakes every thread blocked in Wait; the acceptor is
// joined first so that workers_ can no longer grow while it is walked; the descriptors close last,
// since the threads poll them until they end.
LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    const char byte = 1;
    [[maybe_unused]] auto n = ::write(stopPipe_[1], &byte, 1);
    acceptor_.join();
    for (auto& worker : workers_) {
        worker.join();
    }
    ::close(listenFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

// The target is appended as it stands, so it has to bring its own leading slash.
std::string LoopbackHttpServer::Url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

// Routing a target again replaces its reply. Requests already being answered keep the copy they
// took.
void LoopbackHttpServer::Route(const std::string& target, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[target] = std::move(reply);
}

// Returns a snapshot taken under the lock, since connection threads may append while the caller
// reads.
std::vector<LoopbackHttpServer::Recorded> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return recorded_;
}

std::size_t LoopbackHttpServer::CountFor(const std::string& target) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(recorded_.begin(), recorded_.end(),
                                                  [&](const Recorded& r) { return r.target == target; }));
}

bool LoopbackHttpServer::AwaitCount(const std::string& target, std::size_t count,
                                    std::chrono::milliseconds budget) const {
    std::unique_lock lock(mutex_);
    // The wait releases the mutex so that Serve can record, and counts again after each wake-up.
    // On timeout the result is the final count's verdict, and a count of 0 succeeds at once.
    return recordedChanged_.wait_for(lock, budget, [&] {
        return static_cast<std::size_t>(
                   std::count_if(recorded_.begin(), recorded_.end(),
                                 [&](const Recorded& r) { return r.target == target; })) >= count;
    });
}

int LoopbackHttpServer::UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = Loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Every blocking point goes through here. The stop byte is never read from the pipe, so it stays
// readable and one write releases all threads, including those that call Wait later.
bool LoopbackHttpServer::Wait(int fd, bool forWrite) {
    pollfd fds[2] = {{fd, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0}, {stopPipe_[0], POLLIN, 0}};
    while (true) {
        const int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Stop is tested before the socket, so a busy connection cannot delay shutdown by always
        // being ready.
        if (n < 0 || (fds[1].revents & POLLIN) != 0) {
            return false;
        }
        // Any event counts, including hang-up and error: the caller's next recv, send or accept
        // then reports what happened.
        if (fds[0].revents != 0) {
            return true;
        }
    }
}

bool LoopbackHttpServer::SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        if (!Wait(fd, true)) {
            return false;
        }
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns writing to a
        // closed connection into an error return instead of a SIGPIPE that would kill the test
        // process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void LoopbackHttpServer::AcceptLoop() {
    while (Wait(listenFd_, false)) {
        // A failed accept, for instance because the client has already left, only skips that
        // connection; the loop ends when Wait reports a stop.
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard lock(mutex_);
        // The thread owns fd and closes it after Serve returns, whichever way Serve leaves.
        // Finished threads stay in workers_ until the destructor joins them.
        workers_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
}

// Handles one connection, request after request. Bytes beyond the current request stay in buffer,
// so a follow-up request that arrived in the same read is not lost.
void LoopbackHttpServer::Serve(int fd) {
    std::string buffer;
    char chunk[16384];
    auto readMore = [&]() -> bool {
        if (!Wait(fd, false)) {
            return false;
        }
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        // Zero means the client closed its side and a negative value is an error; both end the
        // connection, as does exceeding the size cap.
        if (n <= 0 || buffer.size() + static_cast<std::size_t>(n) > kMaxRequestBytes) {
            return false;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
        return true;
    };

    while (true) {
        std::size_t end;
        // The header block can arrive in pieces, so the search repeats after each read. An empty
        // buffer skips the garbage check and simply waits for the next request.
        while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
            // Something that is not HTTP (a TLS hello, say): answer with garbage for it and leave.
            if (!buffer.empty() && !std::isupper(static_cast<unsigned char>(buffer[0]))) {
                SendAll(fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                return;
            }
            if (!readMore()) {
                return;
            }
        }
        Recorded request;
        const std::string head = buffer.substr(0, end);
        // Drops the headers and the 4-byte blank-line marker, leaving buffer at the start of the
        // body.
        buffer.erase(0, end + 4);
        std::size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const auto sp1 = requestLine.find(' ');
        const auto sp2 = requestLine.find(' ', sp1 + 1);
        request.method = requestLine.substr(0, sp1);
        // For "GET /a?b=1 HTTP/1.1", sp1 is 3 and sp2 is 10, so the target is the 6 characters
        // from index 4: "/a?b=1".
        request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        std::size_t contentLength = 0;
        bool closeAfter = false;
        while (lineEnd != std::string::npos) {
            const std::size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            // The last header has no line break after it, because head was cut before the final
            // marker; npos then takes the rest.
            const std::string line =
                head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const auto colon = line.find(':');
            if (colon == std::string::npos) {
                continue;
            }
            HttpHeader header{line.substr(0, colon), Trim(line.substr(colon + 1))};
            if (Lower(header.name) == "content-length") {
                contentLength = std::stoul(header.value);
            } else if (Lower(header.name) == "connection" && Lower(header.value) == "close") {
                closeAfter = true;
            }
            request.headers.push_back(std::move(header));
        }
        while (buffer.size() < contentLength) {
            if (!readMore()) {
                return;
            }
        }
        request.body = buffer.substr(0, contentLength);
        buffer.erase(0, contentLength);

        // The default reply is of Kind::Normal, so an unrouted target leaves the connection open
        // for further requests.
        Reply reply = Reply::Status(404, "Not Found", "no route");
        {
            // Recording comes before any reply is sent, so a client that has its answer will find
            // the request in requests(). The reply is copied so that sending needs no lock.
            std::lock_guard lock(mutex_);
            recorded_.push_back(request);
            if (auto it = routes_.find(request.target); it != routes_.end()) {
                reply = it->second;
            }
        }
        recordedChanged_.notify_all();

        // Holds the status line and custom headers only; each answering case below adds its own
        // final headers and the blank line.
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
        for (const auto& h : reply.headers) {
            out += h.name + ": " + h.value + "\r\n";
        }
        switch (reply.kind) {
            case Reply::Kind::Hang:
                // Returns when the client closes its side or the server stops.
                while (readMore()) {
                }
                return;
            case Reply::Kind::CloseWithoutReply:
                return;
            case Reply::Kind::ResetMidBody: {
                // With a 10-byte body and resetAfter 4, the client is promised 10 bytes and gets
                // 4. A resetAfter beyond the body sends all of it.
                out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
                out += reply.body.substr(0, reply.resetAfter);
                SendAll(fd, out);
                const linger hard{1, 0};  // close with RST, not FIN
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                return;
            }
            case Reply::Kind::Stream: {
                // Without a length, the client can recognise the end of the body only by the
                // connection closing, which the return below brings about.
                if (reply.streamContentLength) {
                    out += "Content-Length: " + std::to_string(reply.streamBytes) + "\r\n";
                }
                out += "Connection: close\r\n\r\n";
                if (!SendAll(fd, out)) {
                    return;
                }
                const std::string block(64 * 1024, 'x');
                // The last block is cut to fit: 100,000 bytes go out as 65,536 and then 34,464.
                for (std::size_t sent = 0; sent < reply.streamBytes; sent += block.size()) {
                    if (!SendAll(fd, block.substr(0, std::min(block.size(), reply.streamBytes - sent)))) {
                        return;
                    }
                }
                return;
            }
            case Reply::Kind::Normal:
                out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
                if (!SendAll(fd, out) || closeAfter) {
                    return;
                }
                break;
        }
    }
}

}  // namespace Tovu::Engine
