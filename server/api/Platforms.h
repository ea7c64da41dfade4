#pragma once

#include <string>

namespace Tovu::Services::API {

// The values of the "platform" request header.
struct Platforms {
    static constexpr const char* Google = "google";
    static constexpr const char* Apple = "apple";
    static std::string GetPlatform() { return Google; }
};

}  // namespace Tovu::Services::API
