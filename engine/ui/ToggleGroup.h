#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace Tovu::Engine {

class Toggle;

// Keeps at most one of its toggles on (exactly one, unless allowSwitchOff).
class ToggleGroup : public UIBehaviour {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void set_allowSwitchOff(bool on) { allowSwitchOff_ = on; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle off (with notification).
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

private:
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace Tovu::Engine
