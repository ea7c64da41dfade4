/*
 * Holds the member toggles and switches them off on behalf of Toggle, which registers and
 * unregisters itself as it is enabled and disabled. Both switching loops raise events as they go.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace Tovu::Engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) {
        return;
    }
    for (const auto& t : toggles_) {
        // Registering twice adds no second entry.
        if (t.Raw() == toggle) {
            return;
        }
    }
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // References to toggles that have died are cleared out along the way.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return t.Raw() == toggle || !t.IsAlive(); });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // Walks a copy, because a listener may register or unregister toggles and so change the list
    // during the loop.
    auto toggles = toggles_;
    for (const auto& t : toggles) {
        Toggle* other = t.Get();
        if (other && other != toggle && other->isOn()) {
            other->isOn_ = false;
            other->ShowGraphic();
            other->onValueChanged.Raise(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_) {
        if (Toggle* toggle = t.Get(); toggle && toggle->isOn()) {
            out.push_back(toggle);
        }
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    auto toggles = toggles_;
    for (const auto& t : toggles) {
        Toggle* toggle = t.Get();
        if (toggle && toggle->isOn()) {
            // Written directly, since Toggle::Set would refuse to turn off the last one when
            // switching off is not allowed.
            toggle->isOn_ = false;
            toggle->ShowGraphic();
            if (sendCallback) {
                toggle->onValueChanged.Raise(false);
            }
        }
    }
}

}  // namespace Tovu::Engine
