#pragma once

#include <string>

namespace Tovu::Assets {

// The parts of a covel's art, one asset pack each.
enum class CovelScope { Buildings = 0, Menus = 1, Reels = 2 };

// "buildings", "menus" or "reels".
std::string CovelScopeName(CovelScope scope);

}  // namespace Tovu::Assets
