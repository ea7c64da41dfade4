#pragma once

#include "testserver/World.h"

#include <nlohmann/json.hpp>

namespace Tovu::TestServer {

// The remote-configuration document served at "/remote-config": a flat JSON object whose every value is a
// string (objects and arrays as their JSON text). Built-in values for the keys the game reads, overridden
// and extended by the "remoteConfig" object of the world configuration.
class RemoteConfig {
public:
    static nlohmann::json Document(const World& world);
};

}  // namespace Tovu::TestServer
