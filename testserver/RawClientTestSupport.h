#pragma once

// A bare TCP client for the server's tests: it sends exactly the bytes it is given (half a request, a
// trickle, a malformed head) and reads what comes back. Every read waits on the socket with a time-out,
// never by sleeping.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Tovu::TestServer::Testing {

class RawClient {
public:
    struct Reply {
        int status = 0;  // 0: no complete reply came
        std::string head;
        std::string body;
        bool closed = false;  // the server closed the connection after it (or instead of it)

        std::string Header(std::string_view name) const {
            std::string lower = Lower(head);
            std::string key = "\r\n" + Lower(std::string(name)) + ":";
            auto at = lower.find(key);
            if (at == std::string::npos) {
                return {};
            }
            auto start = head.find_first_not_of(' ', at + key.size());
            return head.substr(start, head.find("\r\n", start) - start);
        }
    };

    explicit RawClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return connected_; }

    // False once the server has closed the connection (or reset it).
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Waits up to timeoutMs for the socket to have something to read (bytes or the end); true if it has.
    bool Readable(int timeoutMs) {
        if (!buffer_.empty() || eof_) {
            return true;
        }
        pollfd poller{fd_, POLLIN, 0};
        return ::poll(&poller, 1, timeoutMs) > 0;
    }

    // Reads one reply (head, then Content-Length bytes of body), waiting at most timeoutMs in all.
    Reply Read(int timeoutMs) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        Reply reply;
        while (true) {
            auto end = buffer_.find("\r\n\r\n");
            if (end != std::string::npos) {
                reply.head = buffer_.substr(0, end + 2);
                std::string length = reply.Header("Content-Length");
                std::size_t want = length.empty() ? 0 : std::stoul(length);
                if (buffer_.size() >= end + 4 + want) {
                    reply.body = buffer_.substr(end + 4, want);
                    buffer_.erase(0, end + 4 + want);
                    auto space = reply.head.find(' ');
                    reply.status = space == std::string::npos ? 0 : std::atoi(reply.head.c_str() + space + 1);
                    if (reply.status == 100) {  // a go-ahead, not the reply
                        reply = Reply{};
                        continue;
                    }
                    reply.closed = eof_;
                    return reply;
                }
            }
            if (eof_ || !Fill(deadline)) {
                reply.closed = eof_;
                return reply;
            }
        }
    }

    // Waits up to timeoutMs for the server to close the connection, dropping whatever it sends first.
    bool WaitClosed(int timeoutMs) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!eof_ && Fill(deadline)) {
            buffer_.clear();
        }
        return eof_;
    }

private:
    static std::string Lower(std::string text) {
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }

    // One read before the deadline; false on time-out.
    bool Fill(std::chrono::steady_clock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        pollfd poller{fd_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&poller, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char chunk[16 * 1024];
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            eof_ = true;
        } else {
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    bool eof_ = false;
    std::string buffer_;
};

}  // namespace Tovu::TestServer::Testing
