#pragma once

#include <string>
#include <utility>

#include "core/analytics/ScreenType.h"

namespace Tovu::Analytics::Events {

// What the screen-open and screen-close channels carry: the screen's name (one of ScreenNames) and how it is
// shown. Raised as the record itself (not a pointer), so typed listeners hear it as ScreenEventArgs.
struct ScreenEventArgs {
    std::string name;
    Events::ScreenType ScreenType = Events::ScreenType::FullScreen;

    ScreenEventArgs() = default;
    ScreenEventArgs(std::string screenName, Events::ScreenType type)
        : name(std::move(screenName)), ScreenType(type) {}

    bool operator==(const ScreenEventArgs&) const = default;
};

}  // namespace Tovu::Analytics::Events
