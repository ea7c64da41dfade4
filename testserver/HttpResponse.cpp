/*
 * Sets and finds reply headers whatever their letter case: a name set again gets its new value in
 * place, and a new name goes to the end.
 */
#include "testserver/HttpResponse.h"

#include <strings.h>

namespace Tovu::TestServer {

void HttpResponse::SetHeader(const std::string& name, std::string value) {
    for (auto& header : headers) {
        if (::strcasecmp(header.first.c_str(), name.c_str()) == 0) {
            // The name keeps its first spelling.
            header.second = std::move(value);
            return;
        }
    }
    headers.emplace_back(name, std::move(value));
}

bool HttpResponse::HasHeader(const std::string& name) const {
    for (const auto& header : headers) {
        if (::strcasecmp(header.first.c_str(), name.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace Tovu::TestServer
