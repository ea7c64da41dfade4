/*
 * Builds response values and looks up their headers. Reply and Failure fill different fields and
 * leave the rest at their defaults, so a result holds either a status with headers and body or a
 * failure kind with its description. Neither factory sets the url.
 */
#include "engine/net/HttpResponse.h"

#include <strings.h>

namespace Tovu::Engine {

namespace {
// The sizes are compared first, so the bounded compare stays inside both strings and a name never
// matches a mere prefix of another.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// An unlisted status gives an empty string rather than null, because Reply builds a std::string
// from the result.
const char* ReasonPhrase(long status) {
    switch (status) {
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
        case 410:
            return "Gone";
        case 413:
            return "Content Too Large";
        case 422:
            return "Unprocessable Content";
        case 429:
            return "Too Many Requests";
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
        default:
            return "";
    }
}
}  // namespace

std::optional<std::string> HttpResponse::GetHeader(const std::string& name) const {
    for (const auto& header : headers) {
        if (SameName(header.name, name)) {
            return header.value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> HttpResponse::GetHeaderValues(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& header : headers) {
        if (SameName(header.name, name)) {
            values.push_back(header.value);
        }
    }
    return values;
}

HttpResponse HttpResponse::Reply(long status, std::string body, std::vector<HttpHeader> headers) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers = std::move(headers);
    // Status 404 gives "HTTP/1.1 404 Not Found"; 418 has no phrase here and gives "HTTP/1.1 418"
    // without a trailing space. The version is fixed text, not taken from the server.
    if (status >= 400) {
        std::string reason = ReasonPhrase(status);
        response.error = "HTTP/1.1 " + std::to_string(status) + (reason.empty() ? "" : " " + reason);
    }
    return response;
}

// Pass a kind other than None: with None, hasReply() would be true while the status is still 0.
HttpResponse HttpResponse::Failure(HttpFailure failure, std::string error) {
    HttpResponse response;
    response.failure = failure;
    response.error = std::move(error);
    return response;
}

const char* HttpFailureName(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::None:
            return "none";
        case HttpFailure::Network:
            return "network";
        case HttpFailure::Timeout:
            return "timeout";
        case HttpFailure::InvalidRequest:
            return "invalid request";
        case HttpFailure::TooLarge:
            return "too large";
        case HttpFailure::Failed:
            return "failed";
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // when a new kind is left out of the switch.
    return "failed";
}

}  // namespace Tovu::Engine
