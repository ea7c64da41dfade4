#pragma once

#include <cstdint>

namespace Tovu::UI {

// The look of a reward row's views over its background: which icon material they wear, and whether their
// quantity text is dimmed.
enum class RewardTheme : std::int32_t {
    Dark = 0,
    Light = 1,
    Dimmed = 2,
    Plain = 3,
};

}  // namespace Tovu::UI
