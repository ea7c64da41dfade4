#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tovu::TestServer {

// One request as the HTTP layer read it: the method, the path (percent-decoded, without the query), the
// query text, the headers in arrival order and the whole body (a chunked body already joined).
struct HttpRequest {
    std::string method;
    std::string path;
    std::string query;
    int minorVersion = 1;  // HTTP/1.<minorVersion>
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name, compared without regard to letter case; "" when there is none.
    const std::string& Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
    // Whether the client asked to keep the connection open after this request.
    bool KeepAlive() const;
};

}  // namespace Tovu::TestServer
