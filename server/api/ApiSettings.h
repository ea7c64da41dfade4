#pragma once

#include <string>

#include "engine/base/Object.h"
#include "server/api/Environment.h"

namespace Tovu::Services::API {

// Where the game server is and how long a request may take. The address has no built-in default: it is the
// server's root, to which the operation paths (all starting with "/") are appended as they stand.
class ApiSettings : public Engine::Object {
public:
    Environment environment = Environment::LOCAL;
    std::string url;
    // Seconds.
    int timeout = 10;

    const std::string& Url() const { return url; }
    int Timeout() const { return timeout; }
};

}  // namespace Tovu::Services::API
