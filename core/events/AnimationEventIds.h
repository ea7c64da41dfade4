#pragma once

#include <array>
#include <string_view>

namespace Tovu::Events {

// The ids animations send on the animation event channel; collect views compare them with their own.
struct AnimationEventIds {
    static constexpr const char* None = "";
    static constexpr const char* ShieldReachedTarget = "shield_reached_target";
    static constexpr const char* ShowProgressBar = "show_progress_bar";
    static constexpr const char* ProgressBarFull = "progress_bar_full";

    static constexpr std::array<std::string_view, 4> ConstFields() {
        return {None, ShieldReachedTarget, ShowProgressBar, ProgressBarFull};
    }
};

}  // namespace Tovu::Events
