#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {

// The label of the connect-with-Facebook button: "+" and the spins that connecting earns, written each time
// it is enabled.
class FBButtonRewards : public Engine::Behaviour {
public:
    // The spins promised for connecting with Facebook (the base quantity of the first "spins" reward of the
    // connect-rewards model, 0 when there is none). That model lives on a floor above this one, so whoever
    // builds the button sets this; unset counts as 0.
    std::function<std::int64_t()> connectRewards;
    Engine::Ref<Engine::Text> rewardText;

protected:
    void OnEnable() override;
};

}  // namespace Tovu::UI
