/*
 * Passes registration and raising on to registrations_, which holds the listeners and actions.
 * Added here are the key that identifies a free callable and the text that names an entry in
 * warnings.
 */
#include "core/events/GameEvent.h"

#include "core/types/TypeUtils.h"

namespace Tovu::Core::Events {

void GameEvent::RegisterListener(IGameEventListener* listener) {
    // A null listener cannot be asked for its text, so the null check comes before the call.
    registrations_.AddListener(listener, listener != nullptr ? listener->ListenerText() : std::string());
}

void GameEvent::UnregisterListener(IGameEventListener* listener) {
    registrations_.RemoveListener(listener,
                                  listener != nullptr ? listener->ListenerText() : std::string("null"));
}

Engine::DelegateKey GameEvent::RegisterListener(Action action) {
    // Two std::function objects cannot be compared, so each registration gets its own key: the
    // same callable registered twice is called twice per Raise.
    const Engine::DelegateKey key = Engine::DelegateKey::Unique();
    registrations_.AddAction(key, std::move(action), nullptr, ActionText());
    return key;
}

Engine::Subscription GameEvent::Subscribe(Action action) {
    return registrations_.Hold(
        registrations_.AddAction(Engine::DelegateKey::Unique(), std::move(action), nullptr, ActionText()));
}

void GameEvent::UnregisterListener(const Engine::DelegateKey& action) {
    registrations_.RemoveAction(action, ActionText());
}

void GameEvent::Raise() {
    registrations_.Raise();
}

std::string GameEvent::ActionText() {
    return TypeUtils::FullName(typeid(Action));
}

}  // namespace Tovu::Core::Events
