/*
 * Exercises the ping against real sockets on the loopback interface, so no outside network is
 * needed. LoopbackSocket supplies a port that either accepts or refuses connections, and
 * PollUntilDone drives the ping, which makes no progress by itself. The remaining cases cover
 * address text, both through the constructor and through ParseAddress directly.
 */
#include "engine/device/Ping.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Tovu::Engine {
namespace {

// A loopback TCP socket on a free port, listening or (with listen false) bound only, which refuses
// connections.
class LoopbackSocket {
public:
    // Port 0 lets the kernel choose a free port, which getsockname then reads back. Each step runs
    // only if the ones before it worked, so tests must check ok() before they use port().
    explicit LoopbackSocket(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
        socklen_t len = sizeof(a);
        ok_ = ok_ && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0;
        port_ = ntohs(a.sin_port);
        if (listening) {
            ok_ = ok_ && ::listen(fd_, 4) == 0;
        }
    }
    ~LoopbackSocket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool ok() const { return ok_; }
    int port() const { return port_; }
    // Waits (on the socket, not on a timer) until a connection is queued; false after the time-out.
    bool WaitForConnection(int timeoutMs) const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, timeoutMs) == 1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
    bool ok_ = false;
};

// Asks the ping until it is done; a bound keeps a broken ping from hanging the test.
bool PollUntilDone(Ping& ping) {
    // The steady clock is used so that a change of the system time cannot shorten or stretch the
    // ten seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ping.isDone()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        // With a count of zero the entry is not looked at; the call is merely a wait of 1 ms.
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 1);  // yield to the kernel's loopback handling between looks
    }
    return true;
}

TEST(PingTest, ConnectsToAListeningLoopbackPort) {
    LoopbackSocket server(true);
    ASSERT_TRUE(server.ok());
    Ping ping("127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(ping.time(), -1);
    // The kernel completes the handshake and queues the connection by itself, so the server never
    // has to call accept.
    ASSERT_TRUE(server.WaitForConnection(5000));
    ASSERT_TRUE(PollUntilDone(ping));
    EXPECT_TRUE(ping.succeeded());
    EXPECT_GE(ping.time(), 0);
    // Asking again keeps the outcome.
    EXPECT_TRUE(ping.isDone());
    EXPECT_TRUE(ping.succeeded());
}

TEST(PingTest, ConnectsByNameAndBracketedAddress) {
    LoopbackSocket server(true);
    ASSERT_TRUE(server.ok());
    // The name may resolve to an IPv6 address as well, where this IPv4 server does not listen; the
    // ping then has to go on to the next candidate. Brackets are merely stripped, so they work
    // around an IPv4 address too.
    for (const std::string host : {"localhost", "[127.0.0.1]"}) {
        Ping ping(host + ":" + std::to_string(server.port()));
        ASSERT_TRUE(PollUntilDone(ping)) << host;
        EXPECT_TRUE(ping.succeeded()) << host;
    }
}

TEST(PingTest, ARefusedConnectionIsDoneAndNotSucceeded) {
    int port = 0;
    {
        // The inner scope closes this socket before the ping starts, which leaves a port number
        // that was free a moment ago.
        LoopbackSocket closed(false);
        ASSERT_TRUE(closed.ok());
        port = closed.port();
    }
    LoopbackSocket bound(false);  // another bound, not listening socket: refuses as well
    ASSERT_TRUE(bound.ok());
    for (const int p : {port, bound.port()}) {
        Ping ping("127.0.0.1:" + std::to_string(p));
        ASSERT_TRUE(PollUntilDone(ping)) << p;
        EXPECT_FALSE(ping.succeeded()) << p;
        EXPECT_EQ(ping.time(), -1) << p;
    }
}

TEST(PingTest, AnAddressThatDoesNotResolveIsDoneAtOnceAndNotSucceeded) {
    // ParseAddress refuses each of these, so the constructor finishes the ping without a lookup
    // and a single isDone call is enough. For instance, 65536 has five digits but is above the
    // range, and "[::1]x" has something other than a colon after the bracket.
    for (const std::string address : {"", ":80", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536",
                                      "127.0.0.1:12ab", "[::1", "[::1]x", "[]:80"}) {
        Ping ping(address);
        EXPECT_TRUE(ping.isDone()) << address;
        EXPECT_FALSE(ping.succeeded()) << address;
    }
}

TEST(PingTest, AddressesSplitIntoHostAndPort) {
    struct Case {
        std::string address;
        bool ok;
        std::string host;
        int port;
    };
    // "::1" has two colons and no brackets, so it is all host and gets port 80. "host:000080"
    // fails on its six digits, although its value would be in range.
    const std::vector<Case> cases = {
        {"example.test:8080", true, "example.test", 8080},
        {"example.test", true, "example.test", 80},
        {"[::1]:443", true, "::1", 443},
        {"[::1]", true, "::1", 80},
        {"::1", true, "::1", 80},
        {"host:65535", true, "host", 65535},
        {"host:1", true, "host", 1},
        {"host:000080", false, "", 0},
        {"host:-1", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host;
        int port = 0;
        EXPECT_EQ(Ping::ParseAddress(c.address, host, port), c.ok) << c.address;
        // Host and port are compared only on success, since a refused address can leave the host
        // filled in: "host:-1" sets it to "host" before the port fails.
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.address;
            EXPECT_EQ(port, c.port) << c.address;
        }
    }
}

}  // namespace
}  // namespace Tovu::Engine
