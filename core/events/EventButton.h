#pragma once

#include <memory>

#include "core/events/GameEvent.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Core::Events {

// Raises `gameEvent` on every click of the button on its object. It needs that button: when it wakes on an
// object without one, it adds one. A click with no channel set is a scene error (NullReferenceError,
// reported by the button's guard).
class EventButton : public Engine::Behaviour {
public:
    std::shared_ptr<GameEvent> gameEvent;

protected:
    void Awake() override;

private:
    void OnClick();
};

}  // namespace Tovu::Core::Events
