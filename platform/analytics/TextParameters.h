#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tovu::Platform {

// The text parameters of one analytics call, in the order they were added; a key appears once.
using TextParameters = std::vector<std::pair<std::string, std::string>>;

}  // namespace Tovu::Platform
