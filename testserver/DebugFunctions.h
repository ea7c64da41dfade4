#pragma once

#include "testserver/World.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Tovu::TestServer {

// The debug commands ("/debugFunctions", only with --debug-functions): {"data": {"functionName": ...,
// arguments...}} changes the calling player's state for testing. Runs inside the request's transaction;
// an unknown command or bad argument is a 400 (4100).
class DebugFunctions {
public:
    static nlohmann::json Run(World& world, const std::string& uid, const nlohmann::json& body);
};

}  // namespace Tovu::TestServer
