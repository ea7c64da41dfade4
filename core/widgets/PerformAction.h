#pragma once

#include <string>

#include "core/events/GameEventStringListener.h"
#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Core {

// A scene hook: Perform raises `action`, PerformStringAction raises `stringAction` with the text; both are
// bound on the scene.
class PerformAction : public Engine::Behaviour {
public:
    Engine::Event<> action;
    Events::SceneEventString stringAction;

    void Perform() { action.Raise(); }
    void PerformStringAction(const std::string& value) { stringAction.Raise(value); }
};

}  // namespace Tovu::Core
