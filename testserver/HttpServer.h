#pragma once

#include "testserver/HttpRequest.h"
#include "testserver/HttpRequestParser.h"
#include "testserver/HttpResponse.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tovu::TestServer {

// An HTTP/1.1 server on one address, with keep-alive connections. One I/O thread waits in epoll on every
// connection that is idle or still sending its request, with a time-out set to the nearest deadline, so a
// waiting connection costs nothing until it has bytes to read or its time runs out, and holds no worker.
// A complete request goes to a pool of workers, which run the handler and write the reply; the connection
// then goes back to the I/O thread for its next request.
//
// Deadlines: a request's whole head and body must arrive within requestTimeoutMs of its first byte (bytes
// that trickle in do not move it); a connection with no request begun is closed after keepAliveTimeoutMs;
// a reply must be written within writeTimeoutMs. A request that runs out of time gets a 408 and the
// connection is closed; so does any request the parser refuses, with the parser's status. Those replies are
// written by the error handler, which may also be asked for a 500 when the handler throws.
class HttpServer {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
    // status and message of a refusal of the HTTP layer; the request as far as it was read (its method may
    // be empty).
    using ErrorHandler =
        std::function<void(int status, const std::string& message, const HttpRequest&, HttpResponse&)>;
    using Logger = std::function<void(const HttpRequest&, const HttpResponse&)>;

    struct Options {
        int requestTimeoutMs = 5000;
        int keepAliveTimeoutMs = 5000;
        int writeTimeoutMs = 5000;
        int workers = 0;  // 0: one per hardware thread, at least 4
        std::size_t maxConnections = 512;
        HttpRequestParser::Limits limits;
    };

    HttpServer(Options options, Handler handler, ErrorHandler errorHandler, Logger logger = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port (0: any free port) and returns the port; throws std::runtime_error.
    int Bind(const std::string& host, int port);
    // Starts the I/O thread and the workers; the server answers from here on.
    void Start();
    // Closes the listening socket and every connection, lets running handlers finish, and joins the
    // threads. Safe to call twice.
    void Stop();

    // Connections open right now (idle, reading or being answered).
    std::size_t OpenConnections() const { return open_.load(); }

    // The reason phrase of a status ("Not Found").
    static const char* Reason(int status);

private:
    struct Connection;
    struct Job;

    void IoLoop();
    void Accept();
    void Watch(std::unique_ptr<Connection> connection);
    void ReadFrom(int fd);
    void Advance(Connection& connection);
    void Dispatch(int fd, bool failed);
    void CloseConnection(int fd);
    void ExpireDeadlines();
    int NextTimeoutMs() const;
    void TakeReturned();

    void WorkerLoop();
    void Serve(Job& job);
    bool WriteAll(int fd, std::string_view data, std::int64_t deadlineMs);
    void GiveBack(std::unique_ptr<Connection> connection);
    void Close(std::unique_ptr<Connection> connection);

    Options options_;
    Handler handler_;
    ErrorHandler errorHandler_;
    Logger logger_;

    int listenFd_ = -1;
    int epollFd_ = -1;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> open_{0};
    bool started_ = false;
    std::thread ioThread_;
    std::vector<std::thread> workers_;

    // Owned by the I/O thread: the connections it watches, by descriptor.
    std::vector<std::unique_ptr<Connection>> watched_;

    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::deque<std::unique_ptr<Job>> jobs_;
    std::vector<std::unique_ptr<Connection>> returned_;
    bool workersDone_ = false;
};

}  // namespace Tovu::TestServer
