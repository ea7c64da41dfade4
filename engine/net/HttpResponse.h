#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace Tovu::Engine {

// How an exchange ended. Network and Timeout mean no usable HTTP reply arrived (DNS, connect, TLS, reset,
// time-out). The other failures are local refusals or aborts: a bad request, a reply over the size cap, or
// some other transport failure (a redirect to a forbidden scheme, too many redirects).
enum class HttpFailure { None, Network, Timeout, InvalidRequest, TooLarge, Failed };

// The outcome of one request. An HTTP error status is a reply like any other (failure None, status >= 400);
// after a failure `status` is 0 and body and headers are empty, so a partial reply can never pass for a
// whole one.
struct HttpResponse {
    long status = 0;
    std::string body;
    // Empty for a 1xx-3xx reply; the status line ("HTTP/1.1 404 Not Found") for an HTTP error status; the
    // transport's description after a failure.
    std::string error;
    // The address that answered (after redirects); the requested one when none answered.
    std::string url;
    // Reply headers in arrival order, names as the server wrote them (final reply only, after redirects).
    std::vector<HttpHeader> headers;
    HttpFailure failure = HttpFailure::None;

    bool isNetworkError() const { return failure == HttpFailure::Network || failure == HttpFailure::Timeout; }
    bool isTimeout() const { return failure == HttpFailure::Timeout; }
    // An HTTP reply arrived (whatever its status).
    bool hasReply() const { return failure == HttpFailure::None; }
    bool isHttpError() const { return hasReply() && status >= 400; }
    bool isSuccess() const { return hasReply() && status >= 200 && status < 300; }

    // The first value of the header, the name compared without regard to letter case.
    std::optional<std::string> GetHeader(const std::string& name) const;
    // Every value of the header in arrival order.
    std::vector<std::string> GetHeaderValues(const std::string& name) const;
    bool HasHeader(const std::string& name) const { return GetHeader(name).has_value(); }

    // Canned outcomes, for transports and fakes.
    static HttpResponse Reply(long status, std::string body, std::vector<HttpHeader> headers = {});
    static HttpResponse Failure(HttpFailure failure, std::string error);
};

// Text for an HttpFailure ("network", "timeout", ...), for messages.
const char* HttpFailureName(HttpFailure failure);

}  // namespace Tovu::Engine
