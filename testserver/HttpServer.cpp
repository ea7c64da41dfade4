/*
 * Serves HTTP over TCP with one I/O thread and a pool of workers. The I/O thread accepts
 * connections, reads them through epoll, feeds their parsers and watches their deadlines. A
 * complete, refused or late request moves with its connection into a job queue, where a worker
 * runs the handler, writes the reply and then closes the connection or hands it back through an
 * eventfd. A connection has one owner at a time, so its fields need no lock; the mutex guards only
 * the queues and the flag that ends the workers.
 */
#include "testserver/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace Tovu::TestServer {

namespace {
// A steady clock, so that setting the system time neither expires nor prolongs a deadline.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
}  // namespace

// Has no destructor that closes the socket: a connection must end in Close, or its descriptor and
// its place in open_ are lost.
struct HttpServer::Connection {
    enum class Phase { Idle, Reading, Discarding };

    Connection(int fd_, const HttpRequestParser::Limits& limits) : fd(fd_), parser(limits) {}

    int fd;
    HttpRequestParser parser;
    std::string input;  // bytes read but not yet taken by the parser: the start of a pipelined request
    Phase phase = Phase::Idle;
    // What it limits depends on the phase: the wait for a request when Idle, its arrival when
    // Reading, and the dropping of a refused body when Discarding.
    std::int64_t deadlineMs = 0;
    std::uint64_t discardLeft = 0;
    bool continueSent = false;
};

// Carries the connection along with the request, so the worker that takes the job is the sole
// owner of the socket until it closes it or gives it back.
struct HttpServer::Job {
    std::unique_ptr<Connection> connection;
    int status = 0;  // 0: a complete request for the handler; else a refusal of the HTTP layer
    std::string message;
    HttpRequest request;
};

// The text is for people reading the reply; a status without an entry still gives a valid status
// line.
const char* HttpServer::Reason(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 417:
            return "Expectation Failed";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Status";
    }
}

HttpServer::HttpServer(Options options, Handler handler, ErrorHandler errorHandler, Logger logger)
    : options_(options),
      handler_(std::move(handler)),
      errorHandler_(std::move(errorHandler)),
      logger_(std::move(logger)) {}

// The threads use this object's members, so they must have ended before those are destroyed.
HttpServer::~HttpServer() {
    Stop();
}

// Opens the listening socket and returns the port in use. Must come before Start, which refuses to
// run without it.
int HttpServer::Bind(const std::string& host, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        throw std::runtime_error("not an IPv4 address: " + host);
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    }
    // Lets a restarted server bind its port again while old connections still linger in TIME_WAIT.
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        // Saved before close, which may change errno.
        std::string error = std::strerror(errno);
        ::close(fd);
        throw std::runtime_error("cannot bind " + host + ":" + std::to_string(port) + ": " + error);
    }
    // With port 0 the system picks a free port, and only the socket itself can tell which one.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    listenFd_ = fd;
    return ntohs(address.sin_port);
}

void HttpServer::Start() {
    if (listenFd_ < 0 || started_) {
        throw std::runtime_error(started_ ? "the HTTP server runs already" : "the HTTP server is not bound");
    }
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd_ < 0 || wakeFd_ < 0) {
        throw std::runtime_error(std::string("epoll: ") + std::strerror(errno));
    }
    // Both are watched for reading: the listener for new clients, the eventfd for connections
    // given back and for Stop.
    for (int fd : {listenFd_, wakeFd_}) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
    }
    // A configured count wins; otherwise one worker per hardware thread, but at least four, since
    // a worker may sit blocked in a handler or a slow write.
    int workers = options_.workers > 0 ? options_.workers
                                       : std::max(4, static_cast<int>(std::thread::hardware_concurrency()));
    started_ = true;
    ioThread_ = std::thread([this] { IoLoop(); });
    for (int i = 0; i < workers; ++i) {
        workers_.emplace_back([this] { WorkerLoop(); });
    }
}

// Ends the threads in the order in which work flows: first the I/O thread, so that no new jobs
// appear, then the workers, and only then the connections and descriptors they used. Calling it
// again does nothing.
void HttpServer::Stop() {
    if (started_) {
        stopping_ = true;
        std::uint64_t one = 1;
        // Wakes the I/O thread from an epoll_wait that may have no timeout.
        [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
        ioThread_.join();
        {
            // Set under the lock, so that a worker between testing the condition and going to
            // sleep cannot miss the notification.
            std::lock_guard lock(mutex_);
            workersDone_ = true;
        }
        workAvailable_.notify_all();
        for (auto& worker : workers_) {
            worker.join();
        }
        workers_.clear();
        // Connections handed back after the I/O thread had ended have nobody left to watch them.
        for (auto& connection : returned_) {
            Close(std::move(connection));
        }
        returned_.clear();
        ::close(epollFd_);
        ::close(wakeFd_);
        // The two descriptors are closed only after the workers are joined, because GiveBack
        // writes to wakeFd_ from a worker.
        epollFd_ = wakeFd_ = -1;
        started_ = false;
    }
    // Covers a server that was bound but never started; otherwise the I/O thread has closed the
    // listener already.
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
}

// ---- The I/O thread ----

void HttpServer::IoLoop() {
    epoll_event events[64];
    while (!stopping_) {
        // Wakes at the nearest deadline at the latest, so ExpireDeadlines needs no timer of its
        // own.
        int count = ::epoll_wait(epollFd_, events, 64, NextTimeoutMs());
        if (count < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < count && !stopping_; ++i) {
            // An earlier event of the same batch may have closed or dispatched this descriptor's
            // connection, hence the check for an empty slot below.
            int fd = events[i].data.fd;
            if (fd == listenFd_) {
                Accept();
            } else if (fd == wakeFd_) {
                std::uint64_t value = 0;
                // Reading sets the eventfd's counter back to zero; without it epoll would report
                // the descriptor again at once. Several writes may have been merged into one wake,
                // so TakeReturned empties the whole list.
                [[maybe_unused]] auto got = ::read(wakeFd_, &value, sizeof value);
                TakeReturned();
            } else if (static_cast<std::size_t>(fd) < watched_.size() && watched_[fd]) {
                ReadFrom(fd);
            }
        }
        ExpireDeadlines();
    }
    ::close(listenFd_);
    listenFd_ = -1;
    // Only connections owned by this thread are closed here; those in jobs are closed by the
    // workers.
    for (auto& connection : watched_) {
        if (connection) {
            Close(std::move(connection));
        }
    }
}

int HttpServer::NextTimeoutMs() const {
    std::int64_t nearest = INT64_MAX;
    for (const auto& connection : watched_) {
        if (connection) {
            nearest = std::min(nearest, connection->deadlineMs);
        }
    }
    if (nearest == INT64_MAX) {
        return -1;  // nothing to time out: sleep until something happens
    }
    // A deadline already past gives 0, so epoll_wait returns at once. The upper bound of an hour
    // keeps the value within an int, and waking early merely computes it anew.
    return static_cast<int>(std::clamp<std::int64_t>(nearest - NowMs(), 0, 60 * 60 * 1000));
}

void HttpServer::Accept() {
    while (true) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return;  // EAGAIN: all taken; anything else: the next wake tries again
        }
        // open_ also counts connections held by workers, so the limit covers all of them. The
        // surplus client is closed without a reply.
        if (open_.load() >= options_.maxConnections) {
            ::close(fd);
            continue;
        }
        // Sends small replies at once instead of holding them back to be merged with later data.
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        ++open_;
        auto connection = std::make_unique<Connection>(fd, options_.limits);
        // A client that connects and stays silent is held to the same wait as an idle one between
        // requests.
        connection->deadlineMs = NowMs() + options_.keepAliveTimeoutMs;
        Watch(std::move(connection));
    }
}

// Makes the I/O thread the owner. watched_ is indexed by descriptor and touched by this thread
// alone, so it has no lock.
void HttpServer::Watch(std::unique_ptr<Connection> connection) {
    int fd = connection->fd;
    if (watched_.size() <= static_cast<std::size_t>(fd)) {
        watched_.resize(static_cast<std::size_t>(fd) + 1);
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event) != 0) {
        // Without epoll no event would ever arrive for this connection, so it is given up.
        Close(std::move(connection));
        return;
    }
    watched_[fd] = std::move(connection);
}

void HttpServer::TakeReturned() {
    std::vector<std::unique_ptr<Connection>> back;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that the lock is released before connections are watched and parsed,
        // which takes the same lock again in Dispatch.
        back.swap(returned_);
    }
    for (auto& connection : back) {
        int fd = connection->fd;
        // Read before the move below leaves connection empty.
        bool pipelined = !connection->input.empty();
        Watch(std::move(connection));
        if (pipelined && static_cast<std::size_t>(fd) < watched_.size() && watched_[fd]) {
            // Bytes of the next request that were read along with the previous one produce no new
            // epoll event, so they are parsed right away. The slot is tested first because Watch
            // may have closed the connection.
            Advance(*watched_[fd]);
        }
    }
}

void HttpServer::ReadFrom(int fd) {
    char buffer[64 * 1024];
    // Reads until the socket is empty. The slot is looked up anew each time, because Advance may
    // have dispatched the connection and left it empty.
    while (static_cast<std::size_t>(fd) < watched_.size() && watched_[fd]) {
        Connection& connection = *watched_[fd];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        if (n <= 0) {
            CloseConnection(fd);  // the client has gone (or broke the connection)
            return;
        }
        if (connection.phase == Connection::Phase::Discarding) {
            // Cut to what is left, so the unsigned count cannot wrap when the client sends more
            // than expected.
            connection.discardLeft -=
                std::min<std::uint64_t>(connection.discardLeft, static_cast<std::uint64_t>(n));
            if (connection.discardLeft == 0) {
                CloseConnection(fd);
                return;
            }
            continue;
        }
        connection.input.append(buffer, static_cast<std::size_t>(n));
        Advance(connection);
    }
}

void HttpServer::Advance(Connection& connection) {
    bool wasStarted = connection.parser.Started();
    std::size_t taken = connection.parser.Feed(connection.input);
    // What remains after a complete request belongs to the next one and waits here while a worker
    // answers.
    connection.input.erase(0, taken);
    if (!wasStarted && connection.parser.Started()) {
        // The request's clock starts at its first byte, and nothing that comes later moves it.
        connection.phase = Connection::Phase::Reading;
        connection.deadlineMs = NowMs() + options_.requestTimeoutMs;
    }
    if (connection.parser.WantsContinue() && !connection.continueSent) {
        // Remembered because the body may take several reads to begin, and the interim reply must
        // go out once per request.
        connection.continueSent = true;
        [[maybe_unused]] auto sent =
            ::send(connection.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    // Dispatch gives the connection to a worker, which may close it at any moment, so nothing
    // after this switch may touch it.
    switch (connection.parser.GetState()) {
        case HttpRequestParser::State::Complete:
            Dispatch(connection.fd, false);
            break;
        case HttpRequestParser::State::Failed:
            Dispatch(connection.fd, true);
            break;
        default:
            break;
    }
}

// Handles three endings: a complete request, a refusal when failed is true, and otherwise a
// request that ran out of time.
void HttpServer::Dispatch(int fd, bool failed) {
    auto job = std::make_unique<Job>();
    // Empties the slot and, with the removal from epoll below, ends this thread's use of the
    // connection. Both must happen before the job is queued, as a worker may start on it
    // immediately.
    job->connection = std::move(watched_[fd]);
    ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
    Connection& connection = *job->connection;
    if (connection.parser.GetState() == HttpRequestParser::State::Complete) {
        job->request = connection.parser.TakeRequest();
    } else {
        // A copy of whatever was parsed, so the error handler and the log can still see the method
        // and path if the request line had arrived. The parser is not reset, because Serve asks it
        // later how many bytes to drop.
        job->request = connection.parser.Request();
        job->status = failed ? connection.parser.ErrorStatus() : 408;
        job->message =
            failed ? connection.parser.ErrorMessage()
                   : "the request did not arrive within " + std::to_string(options_.requestTimeoutMs) + " ms";
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    workAvailable_.notify_one();
}

void HttpServer::ExpireDeadlines() {
    std::int64_t now = NowMs();
    for (std::size_t fd = 0; fd < watched_.size(); ++fd) {
        Connection* connection = watched_[fd].get();
        if (connection == nullptr || connection->deadlineMs > now) {
            continue;
        }
        // Only a client in the middle of a request gets an answer; an idle one, or one whose
        // refused body is being dropped, is closed silently.
        if (connection->phase == Connection::Phase::Reading) {
            Dispatch(static_cast<int>(fd), false);  // a 408, then the connection closes
        } else {
            CloseConnection(static_cast<int>(fd));
        }
    }
}

void HttpServer::CloseConnection(int fd) {
    ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
    Close(std::move(watched_[fd]));
}

// ---- The workers ----

void HttpServer::WorkerLoop() {
    while (true) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            workAvailable_.wait(lock, [this] { return workersDone_ || !jobs_.empty(); });
            // An empty queue here means that workersDone_ is set. Jobs still waiting are taken
            // first, so none is left behind with an open socket.
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // During shutdown queued requests are dropped without running the handler.
        if (stopping_) {
            Close(std::move(job->connection));
            continue;
        }
        Serve(*job);
    }
}

// Produces one reply and decides what becomes of the connection: closed, given back for another
// request, or given back to drop the rest of a refused body.
void HttpServer::Serve(Job& job) {
    const HttpRequest& request = job.request;
    HttpResponse response;
    if (job.status == 0) {
        try {
            handler_(request, response);
        } catch (...) {
            // Starts afresh, so nothing the handler had set before it threw ends up in the error
            // reply.
            response = HttpResponse{};
            errorHandler_(500, "internal error", request, response);
        }
    } else {
        errorHandler_(job.status, job.message, request, response);
    }
    if (response.closeWithoutReply) {
        if (logger_) {
            logger_(request, response);
        }
        Close(std::move(job.connection));
        return;
    }
    // A refusal always closes, since the parser stopped at a point from which the next request's
    // start is unknown. A truncated reply closes too, because the client would go on waiting for
    // the promised bytes.
    bool keepAlive = job.status == 0 && request.KeepAlive() && response.truncatedLength == 0 && !stopping_;
    bool withBody = request.method != "HEAD" && response.truncatedLength == 0;

    std::string out;
    out.reserve(256 + (withBody ? response.body.size() : 0));
    out += "HTTP/1.1 ";
    out += std::to_string(response.status);
    out += ' ';
    out += Reason(response.status);
    out += "\r\n";
    for (const auto& [name, value] : response.headers) {
        out += name;
        out += ": ";
        out += value;
        out += "\r\n";
    }
    out += "Content-Type: " + response.contentType + "\r\n";
    // For HEAD this still states the body's size although the body is left out.
    out += "Content-Length: " +
           std::to_string(response.truncatedLength > 0 ? response.truncatedLength : response.body.size()) +
           "\r\n";
    // Whole seconds, rounded down: 5500 ms is announced as 5, so the client is never promised more
    // time than it has.
    out += keepAlive ? "Keep-Alive: timeout=" + std::to_string(options_.keepAliveTimeoutMs / 1000) + "\r\n"
                     : std::string("Connection: close\r\n");
    out += "\r\n";
    if (withBody) {
        out += response.body;
    }
    Connection& connection = *job.connection;
    // Head and body go out as one buffer, with a time limit so that a client that does not read
    // cannot hold the worker for good.
    bool written = WriteAll(connection.fd, out, NowMs() + options_.writeTimeoutMs);
    if (logger_) {
        logger_(request, response);
    }
    if (written && keepAlive) {
        // All fields are set before GiveBack, after which the I/O thread owns the connection.
        connection.phase = Connection::Phase::Idle;
        connection.deadlineMs = NowMs() + options_.keepAliveTimeoutMs;
        connection.continueSent = false;
        GiveBack(std::move(job.connection));
    } else if (written && job.status != 0 && connection.parser.BytesToDiscard() > 0) {
        // A refused body may still be on its way: read and drop it, so that closing does not reset the
        // connection before the client has read the refusal.
        std::uint64_t already =
            std::min<std::uint64_t>(connection.input.size(), connection.parser.BytesToDiscard());
        connection.phase = Connection::Phase::Discarding;
        // Bytes already read along with the head count as dropped: with 400 declared and 100 in
        // input, 300 are still expected.
        connection.discardLeft = connection.parser.BytesToDiscard() - already;
        connection.deadlineMs = NowMs() + options_.requestTimeoutMs;
        // Must be empty, or TakeReturned would take it for a pipelined request and run the failed
        // parser again.
        connection.input.clear();
        if (connection.discardLeft == 0) {
            Close(std::move(job.connection));
        } else {
            GiveBack(std::move(job.connection));
        }
    } else {
        Close(std::move(job.connection));
    }
}

// Returns false when the client is gone or makes no room before the deadline. The deadline is
// looked at only when the socket is full, so a reply that fits is not cut off by it.
bool HttpServer::WriteAll(int fd, std::string_view data, std::int64_t deadlineMs) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a broken connection into an error return; otherwise SIGPIPE would end
        // the process.
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            std::int64_t left = deadlineMs - NowMs();
            pollfd poller{fd, POLLOUT, 0};
            // The socket is non-blocking, so the wait for room happens here, for no longer than
            // the time left.
            if (left <= 0 || ::poll(&poller, 1, static_cast<int>(left)) <= 0) {
                return false;
            }
            continue;
        }
        return false;
    }
    return true;
}

// Queues the connection first and wakes the I/O thread second; the other way round it could find
// the list empty and go back to sleep.
void HttpServer::GiveBack(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(mutex_);
        returned_.push_back(std::move(connection));
    }
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

// The one place where a connection ends, called from both kinds of thread. An empty pointer is
// ignored.
void HttpServer::Close(std::unique_ptr<Connection> connection) {
    if (connection) {
        ::shutdown(connection->fd, SHUT_WR);
        ::close(connection->fd);
        // Frees the place that Accept counted, so another client can be let in.
        --open_;
    }
}

}  // namespace Tovu::TestServer
