#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Tovu::Engine {

enum class HttpMethod { Get, Post, Put, Delete };

// "GET", "POST", "PUT", "DELETE".
const char* HttpMethodName(HttpMethod method);

struct HttpHeader {
    std::string name;
    std::string value;

    bool operator==(const HttpHeader&) const = default;
};

// One HTTP request as the caller describes it. Headers go on the wire in the order given (after the few the
// transport adds itself, such as Host). Header texts may not hold line breaks: such a request is refused.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;
    // Whole exchange, from connect to the last byte of the reply; 0 or less waits without a limit.
    double timeoutSeconds = 0;
    // Largest reply body accepted; 0 takes the transport's default cap.
    std::size_t maxResponseBytes = 0;

    HttpRequest& Header(std::string name, std::string value) {
        headers.push_back(HttpHeader{std::move(name), std::move(value)});
        return *this;
    }
};

// True for an address whose scheme is http or https (letter case ignored). Nothing else is ever fetched.
bool IsHttpUrl(const std::string& url);

// The scheme of an address as written before "://" (or the whole text before the first ':'), lower-cased;
// empty when there is none. Used to say what was refused without echoing the rest of the address, which may
// carry secrets in its query.
std::string UrlScheme(const std::string& url);

// Empty when the request may be sent; otherwise why not (bad scheme, empty or broken header name, a line
// break inside a header, a GET with a body).
std::string ValidateHttpRequest(const HttpRequest& request);

}  // namespace Tovu::Engine
