#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/time/Clock.h"

namespace Tovu::Platform {

// The Facebook-like provider's access token. `tokenString` is a secret: never logged.
struct FacebookAccessToken {
    std::string tokenString;
    std::string userId;
    std::vector<std::string> permissions;
    Engine::UtcTime expirationTime{};

    bool HasPermission(const std::string& permission) const {
        return std::find(permissions.begin(), permissions.end(), permission) != permissions.end();
    }
};

}  // namespace Tovu::Platform
