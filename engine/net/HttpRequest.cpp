/*
 * Decides from its text alone whether a request may be sent. ValidateHttpRequest returns a message
 * for the first problem it finds, or an empty string when the request passes; HttpClient::Send
 * refuses on any message before the transport is involved. Its address check goes through
 * IsHttpUrl, which builds on UrlScheme. The request itself is never changed.
 */
#include "engine/net/HttpRequest.h"

#include <cctype>

namespace Tovu::Engine {

const char* HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Delete:
            return "DELETE";
    }
    // Reached only for a value that is none of the cases above.
    return "GET";
}

std::string UrlScheme(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) {
        return {};
    }
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        // The cctype functions need a non-negative value, and plain char may be signed.
        const auto c = static_cast<unsigned char>(url[i]);
        // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ); anything else means there is no scheme.
        if (!(std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.')))) {
            return {};
        }
        scheme.push_back(static_cast<char>(std::tolower(c)));
    }
    return scheme;
}

bool IsHttpUrl(const std::string& url) {
    const std::string scheme = UrlScheme(url);
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    // "http://" and a host: a bare "http:" or "http:/x" is not an address we fetch.
    const std::size_t rest = scheme.size() + 1;
    return url.compare(rest, 2, "//") == 0 && url.size() > rest + 2 && url[rest + 2] != '/';
}

namespace {
bool IsTokenChar(unsigned char c) {
    // Header field names are RFC 9110 tokens.
    if (std::isalnum(c)) {
        return true;
    }
    switch (c) {
        case '!':
        case '#':
        case '$':
        case '%':
        case '&':
        case '\'':
        case '*':
        case '+':
        case '-':
        case '.':
        case '^':
        case '_':
        case '`':
        case '|':
        case '~':
            return true;
        default:
            return false;
    }
}
}  // namespace

std::string ValidateHttpRequest(const HttpRequest& request) {
    if (!IsHttpUrl(request.url)) {
        const std::string scheme = UrlScheme(request.url);
        return scheme.empty()
                   ? "only http and https addresses are fetched (no scheme given)"
                   : "only http and https addresses are fetched (scheme \"" + scheme + "\" refused)";
    }
    for (const char c : request.url) {
        const auto u = static_cast<unsigned char>(c);
        // Without the cast, bytes from 0x80 up could be negative and fail this test; as it is,
        // they pass.
        if (u <= 0x20 || u == 0x7f) {
            return "the address holds a space or a control character";
        }
    }
    // Only GET is held to this; a DELETE with a body passes.
    if (request.method == HttpMethod::Get && !request.body.empty()) {
        return "a GET request carries no body";
    }
    for (const auto& header : request.headers) {
        if (header.name.empty()) {
            return "a request header has an empty name";
        }
        for (const char c : header.name) {
            if (!IsTokenChar(static_cast<unsigned char>(c))) {
                // The name is not echoed: it is ours, but a broken one may be a value pasted in by mistake.
                return "a request header name holds a character not allowed in header names";
            }
        }
        for (const char c : header.value) {
            // A line break would end the header line early and turn the remainder into a new one.
            // The message gives the name, already checked above, but not the value.
            if (c == '\r' || c == '\n' || c == '\0') {
                return "the value of request header \"" + header.name + "\" holds a line break or NUL";
            }
        }
    }
    return {};
}

}  // namespace Tovu::Engine
