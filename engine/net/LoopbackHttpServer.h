#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace Tovu::Engine {

// Test support only (its code lives in a *_test.cpp, so it never enters the library): a tiny HTTP/1.1 server
// on 127.0.0.1 with a free port, one thread per connection, answering canned replies by request target.
// Besides plain replies it can hang until the client gives up, reset the connection part-way through a body,
// close without answering, and stream a body of any size.
class LoopbackHttpServer {
public:
    struct Recorded {
        std::string method;
        std::string target;
        std::vector<HttpHeader> headers;  // in wire order, names as sent
        std::string body;
    };

    struct Reply {
        enum class Kind {
            Normal,  // status, headers, body with Content-Length
            Hang,    // read the request, then never answer (until the client leaves or the server stops)
            ResetMidBody,       // announce the whole body, send `resetAfter` bytes of it, then reset
            CloseWithoutReply,  // read the request, close at once
            Stream,             // a body of `streamBytes` bytes, with or without Content-Length
        };
        Kind kind = Kind::Normal;
        int status = 200;
        std::string reason = "OK";
        std::vector<HttpHeader> headers;
        std::string body;
        std::size_t resetAfter = 0;
        std::size_t streamBytes = 0;
        bool streamContentLength = true;

        static Reply Ok(std::string body, std::vector<HttpHeader> headers = {}) {
            Reply r;
            r.body = std::move(body);
            r.headers = std::move(headers);
            return r;
        }
        static Reply Status(int status, std::string reason, std::string body = {}) {
            Reply r;
            r.status = status;
            r.reason = std::move(reason);
            r.body = std::move(body);
            return r;
        }
        static Reply Redirect(std::string location) {
            Reply r = Status(302, "Found");
            r.headers.push_back(HttpHeader{"Location", std::move(location)});
            return r;
        }
        static Reply Of(Kind kind) {
            Reply r;
            r.kind = kind;
            return r;
        }
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + target.
    std::string Url(const std::string& target) const;
    // Answers requests for exactly this target (path and query). Unrouted targets get 404.
    void Route(const std::string& target, Reply reply);

    std::vector<Recorded> requests() const;
    std::size_t CountFor(const std::string& target) const;
    // Blocks until `count` requests for `target` have been read in full (true), or `budget` has passed
    // (false). The server's own threads read them, so this shows what the client has put on the wire
    // without the client doing anything more.
    bool AwaitCount(const std::string& target, std::size_t count,
                    std::chrono::milliseconds budget = std::chrono::seconds(10)) const;

    // A loopback port nothing listens on (bound and released), for refused connections.
    static int UnusedPort();

private:
    void AcceptLoop();
    void Serve(int fd);
    // Waits until `fd` is readable (or writable); false when the server stops first.
    bool Wait(int fd, bool forWrite);
    bool SendAll(int fd, const std::string& data);

    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable recordedChanged_;
    std::map<std::string, Reply> routes_;
    std::vector<Recorded> recorded_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace Tovu::Engine
