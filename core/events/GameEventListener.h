#pragma once

#include <memory>
#include <string>

#include "core/events/GameEvent.h"
#include "core/events/IGameEventListener.h"
#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Core::Events {

// A scene component that hears `Event` while it is enabled and active, and then raises `Response`, whose
// handlers the scene builder binds. A listener on an inactive object hears nothing; one without a channel
// does nothing. Subclasses that override OnEnable or OnDisable call these.
class GameEventListener : public Engine::Behaviour, public IGameEventListener {
public:
    std::shared_ptr<GameEvent> Event;
    Engine::Event<> Response;

    void OnEventRaised() override;
    // "<object name> (<class>)".
    std::string ListenerText() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tovu::Core::Events
