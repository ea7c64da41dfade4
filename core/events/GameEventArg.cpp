/*
 * The counterpart of GameEvent for one argument: registrations_ keeps the entries, and free
 * callables are told apart by a new key per registration. Raise hands over the std::any without
 * looking at its type, which leaves the type check to the listeners.
 */
#include "core/events/GameEventArg.h"

#include "core/types/TypeUtils.h"

namespace Tovu::Core::Events {

void GameEventArg::RegisterListener(IGameEventArgListener* listener) {
    registrations_.AddListener(listener, listener != nullptr ? listener->ListenerText() : std::string());
}

void GameEventArg::UnregisterListener(IGameEventArgListener* listener) {
    registrations_.RemoveListener(listener,
                                  listener != nullptr ? listener->ListenerText() : std::string("null"));
}

Engine::DelegateKey GameEventArg::RegisterListener(Action action) {
    const Engine::DelegateKey key = Engine::DelegateKey::Unique();
    // The caller needs this key to take the action off again, since the callable itself cannot be
    // looked up.
    registrations_.AddAction(key, std::move(action), nullptr, ActionText());
    return key;
}

Engine::Subscription GameEventArg::Subscribe(Action action) {
    // The key is not given out here; the returned subscription is the caller's handle to the
    // entry.
    return registrations_.Hold(
        registrations_.AddAction(Engine::DelegateKey::Unique(), std::move(action), nullptr, ActionText()));
}

void GameEventArg::UnregisterListener(const Engine::DelegateKey& action) {
    registrations_.RemoveAction(action, ActionText());
}

void GameEventArg::Raise(const std::any& param) {
    registrations_.Raise(param);
}

std::string GameEventArg::ActionText() {
    return TypeUtils::FullName(typeid(Action));
}

}  // namespace Tovu::Core::Events
