#pragma once

#include "testserver/World.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Tovu::TestServer {

// The remote-configuration document served at "/remote-config": a flat JSON object whose every value is a
// string (objects and arrays as their JSON text). Built-in values for the keys the game reads, overridden
// and extended by the "remoteConfig" object of the world configuration.
// Text() keeps the document's JSON text and builds it again only when the world's ConfigRevision() moves.
class RemoteConfig {
public:
    static nlohmann::json Document(const World& world);

    // The document as JSON text (what Document(world).dump() gives), built once per configuration revision.
    // Not thread-safe: called under the world's lock.
    const std::string& Text(const World& world);
    // How many times Text() has built the document.
    int Builds() const { return builds_; }

private:
    std::uint64_t revision_ = 0;
    std::string text_;
    int builds_ = 0;
};

}  // namespace Tovu::TestServer
