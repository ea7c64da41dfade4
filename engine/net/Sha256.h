#pragma once

#include <string>
#include <string_view>

namespace Tovu::Engine {

// The SHA-256 digest of the bytes, as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view data);

}  // namespace Tovu::Engine
