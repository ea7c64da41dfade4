#pragma once

#include <string>

namespace Tovu::UI {

// The payload of the switch-screen channels: the screen-state names ("slot", "build", ...) of the screen
// being left and the one being reached.
struct SwitchScreenEventData {
    std::string fromScreen;
    std::string toScreen;

    bool operator==(const SwitchScreenEventData&) const = default;
};

}  // namespace Tovu::UI
