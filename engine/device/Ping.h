#pragma once

#include <string>
#include <vector>

#include <sys/socket.h>

namespace Tovu::Engine {

// A connectivity probe: a TCP connection attempt to "host:port" ("host" alone means port 80; an IPv6 host
// is written in brackets, "[::1]:8080"). The attempt starts, without blocking, when the ping is made and is
// looked at again, with a zero time-out, each time isDone() is asked; nothing runs in between and no thread
// is used. The ping is done when the connection is made (succeeded) or when the address does not resolve,
// every resolved address refused or failed (not succeeded). The socket is closed as soon as the outcome is
// known, and at the latest when the ping is destroyed.
//
// The host is resolved by the system resolver when the ping is made: numeric addresses and names the hosts
// file knows resolve at once; other names may wait on the network.
//
// Main thread only. The probe methods are virtual so that game code can be tested with pings of its own.
class Ping {
public:
    explicit Ping(const std::string& address);
    virtual ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    const std::string& address() const { return address_; }

    // Polls the attempt; true once it has an outcome.
    virtual bool isDone();
    // Done and connected.
    virtual bool succeeded() const { return done_ && succeeded_; }
    // Milliseconds from the start to the outcome, measured on the engine's real time when isDone() saw it;
    // -1 while not done or when it failed.
    virtual int time() const { return succeeded() ? timeMs_ : -1; }

    // Splits "host:port" / "host" / "[v6]:port" into host and port text; false for an empty host or a port
    // that is not a number in 1-65535.
    static bool ParseAddress(const std::string& address, std::string& host, int& port);

protected:
    // For test doubles: no attempt is made.
    struct NoAttempt {};
    explicit Ping(NoAttempt) {}

private:
    struct Candidate {
        sockaddr_storage address{};
        socklen_t length = 0;
        int family = 0;
    };

    void TryNext();
    void Finish(bool succeeded);
    void CloseSocket();

    std::string address_;
    std::vector<Candidate> candidates_;
    std::size_t next_ = 0;
    int fd_ = -1;
    bool done_ = false;
    bool succeeded_ = false;
    double startedAt_ = 0;
    int timeMs_ = -1;
};

}  // namespace Tovu::Engine
