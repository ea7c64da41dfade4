#pragma once

#include <cstdint>

namespace Tovu::UI {

// How a reward row lays out its views: side by side (the quantity under the icon), one under the other (the
// quantity beside the icon), or neither (no quantity text).
enum class RewardLayoutType : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
    None = 2,
};

}  // namespace Tovu::UI
