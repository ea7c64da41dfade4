#pragma once

#include <string>

namespace Tovu::Services::API {

enum class Environment { LOCAL = 0, DEV = 1, TEST = 2, PRODUCTION = 3 };

class EnvironmentUtils {
public:
    EnvironmentUtils() = delete;
    // The environment of a name, letter case ignored; Engine::ArgumentException "No <name> env found" for
    // any other name.
    static Environment GetEnvironmentByName(const std::string& name);
};

}  // namespace Tovu::Services::API
