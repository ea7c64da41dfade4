/*
 * Looks up the headers of a parsed request in arrival order, whatever their letter case, and
 * combines the Connection header's tokens with the minor version to decide whether the connection
 * stays open.
 */
#include "testserver/HttpRequest.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace Tovu::TestServer {

namespace {
bool ContainsToken(const std::string& list, const char* token) {
    // Comma-separated tokens, compared without regard to letter case.
    std::size_t start = 0;
    while (start <= list.size()) {
        // With no further comma find gives npos, cut here to the list's size, so start then
        // becomes size + 1 and ends the loop.
        std::size_t end = std::min(list.find(',', start), list.size());
        std::size_t a = start;
        std::size_t b = end;
        while (a < b && (list[a] == ' ' || list[a] == '\t')) {
            ++a;
        }
        while (b > a && (list[b - 1] == ' ' || list[b - 1] == '\t')) {
            --b;
        }
        if (b - a == std::strlen(token) && ::strncasecmp(list.c_str() + a, token, b - a) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}
}  // namespace

const std::string& HttpRequest::Header(const std::string& name) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    for (const auto& [key, value] : headers) {
        if (::strcasecmp(key.c_str(), name.c_str()) == 0) {
            return value;
        }
    }
    return none;
}

bool HttpRequest::HasHeader(const std::string& name) const {
    for (const auto& header : headers) {
        if (::strcasecmp(header.first.c_str(), name.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

bool HttpRequest::KeepAlive() const {
    const std::string& connection = Header("Connection");
    // Tested first, so "close" wins over "keep-alive" and over the HTTP/1.1 default.
    if (ContainsToken(connection, "close")) {
        return false;
    }
    return minorVersion >= 1 || ContainsToken(connection, "keep-alive");
}

}  // namespace Tovu::TestServer
