#pragma once

#include <memory>

#include "core/events/GameEventArg.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"

namespace Tovu::Covel {

// The crosshair over one attackable building. Its object's tag is the building type; a press raises
// `attackTargetEvent` with that tag (a std::string), which the attack screen hears.
class AttackTargetButton : public Engine::Behaviour {
public:
    // Null: the button's own Button component, found when it wakes.
    Engine::Ref<Engine::Button> button;
    // Read at each press, so the layout that makes the button may set it after the button has woken.
    std::shared_ptr<Core::Events::GameEventArg> attackTargetEvent;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();

    Engine::Subscriptions clicks_;
};

}  // namespace Tovu::Covel
