/*
 * Turns an environment's name into its enum value by comparing an upper-case copy, so "Dev"
 * matches DEV while the failure still quotes the caller's spelling.
 */
#include "server/api/Environment.h"

#include <cctype>

#include "engine/base/Exception.h"

namespace Tovu::Services::API {

Environment EnvironmentUtils::GetEnvironmentByName(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) {
        // std::toupper is undefined for negative values, which a plain char may hold.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (upper == "LOCAL")
        return Environment::LOCAL;
    if (upper == "DEV")
        return Environment::DEV;
    if (upper == "TEST")
        return Environment::TEST;
    if (upper == "PRODUCTION")
        return Environment::PRODUCTION;
    throw Engine::ArgumentException("No " + name + " env found");
}

}  // namespace Tovu::Services::API
