#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tovu::TestServer {

// One reply for the HTTP layer to write: status, extra headers, a body and its content type. Content-Length
// and Connection are written by the layer itself.
struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string contentType = "application/json";
    std::string body;
    // Set: the head promises this many bytes, none are sent and the connection is closed (a dropped reply).
    std::size_t truncatedLength = 0;
    // Set: nothing at all is written and the connection is closed, as when the server dies after handling a
    // request and before its reply leaves.
    bool closeWithoutReply = false;

    void SetHeader(const std::string& name, std::string value);
    bool HasHeader(const std::string& name) const;
    void SetContent(std::string content, std::string type) {
        body = std::move(content);
        contentType = std::move(type);
    }
};

}  // namespace Tovu::TestServer
