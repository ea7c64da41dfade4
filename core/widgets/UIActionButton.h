#pragma once

#include <memory>

#include "core/events/GameEventArg.h"
#include "core/events/UIAction.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Core::UI {

// Sends a user-interface action when the button on its object is clicked: raises `gameEvent` (the
// user-interface action channel) with the action's name as a std::string, which the flow manager dispatches.
// A button or channel left unset is a scene error (NullReferenceError, reported by the engine's guard).
class UIActionButton : public Engine::Behaviour {
public:
    Events::UIAction uiAction;
    std::shared_ptr<Events::GameEventArg> gameEvent;

protected:
    void Awake() override;

private:
    void OnClick();
};

}  // namespace Tovu::Core::UI
