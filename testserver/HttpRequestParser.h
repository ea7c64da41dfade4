#pragma once

#include "testserver/HttpRequest.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tovu::TestServer {

// Reads one HTTP/1.x request from bytes as they arrive, in pieces of any size. A body comes in by exactly one
// of two ways, and the same byte limit holds for both whatever its content type: a Content-Length, or a
// chunked transfer encoding (the joined chunks count). A request that breaks a rule fails with the status
// and message of its refusal: a bad request line or header 400, a request line over its limit 414, a head
// over its limit or with too many headers 431, a body over the limit 413 (decided from the Content-Length
// before any of it is read), a POST or PUT with neither a length nor chunks 400, another transfer encoding
// 501.
class HttpRequestParser {
public:
    struct Limits {
        std::size_t maxRequestLineBytes = 8 * 1024;
        std::size_t maxHeadBytes = 16 * 1024;
        std::size_t maxHeaders = 100;
        std::size_t maxBodyBytes = 1024 * 1024 + 64 * 1024;
    };
    enum class State { Head, Body, Complete, Failed };

    explicit HttpRequestParser(Limits limits) : limits_(limits) {}

    // Takes bytes until the request is complete or has failed; returns how many it took, so that the bytes
    // of a next, pipelined request stay with the caller.
    std::size_t Feed(std::string_view data);

    State GetState() const { return state_; }
    // Whether any byte of a request (blank lines before it aside) has come.
    bool Started() const { return started_; }
    // The head is read, it asked for "100 Continue" and the body has not begun.
    bool WantsContinue() const { return state_ == State::Body && expectContinue_ && bodyBytesSeen_ == 0; }
    int ErrorStatus() const { return errorStatus_; }
    const std::string& ErrorMessage() const { return errorMessage_; }
    // The request read so far (complete once GetState() is Complete; its head only when it failed later).
    const HttpRequest& Request() const { return request_; }
    HttpRequest TakeRequest();
    // After a refused body of a declared length: how many bytes the client may still send with it, to be
    // read and dropped before the connection closes (0 when it waits for "100 Continue" or sent chunks).
    std::uint64_t BytesToDiscard() const { return discard_; }
    // Forgets everything, ready for the next request on the connection.
    void Reset();

private:
    void Fail(int status, std::string message);
    std::size_t FeedHead(std::string_view data);
    std::size_t FeedBody(std::string_view data);
    std::size_t FeedChunked(std::string_view data);
    void ParseHead();
    bool ParseRequestLine(std::string_view line);

    enum class ChunkState { Size, Data, DataEnd, Trailer };

    Limits limits_;
    State state_ = State::Head;
    bool started_ = false;
    std::string head_;
    HttpRequest request_;
    bool chunked_ = false;
    bool expectContinue_ = false;
    std::uint64_t contentLength_ = 0;
    std::uint64_t bodyBytesSeen_ = 0;
    std::uint64_t discard_ = 0;
    ChunkState chunkState_ = ChunkState::Size;
    std::string chunkLine_;
    std::uint64_t chunkRemaining_ = 0;
    std::size_t trailerBytes_ = 0;
    int errorStatus_ = 0;
    std::string errorMessage_;
};

}  // namespace Tovu::TestServer
