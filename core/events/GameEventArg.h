#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <string>

#include "core/events/ChannelRegistrations.h"
#include "core/events/IGameEventArgListener.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"

namespace Tovu::Core::Events {

// An event channel with one argument of any type, carried as std::any and handed to every listener and action
// unchanged. Registration, subscriptions, order and failures as for GameEvent. A typed listener hears only
// arguments of its exact type: raise a std::string (not a const char*, which Raise turns into one for you),
// an std::exception_ptr for a failure, the record itself for a record.
class GameEventArg : public Engine::Object {
public:
    using Action = std::function<void(const std::any&)>;

    void RegisterListener(IGameEventArgListener* listener);
    void UnregisterListener(IGameEventArgListener* listener);

    Engine::DelegateKey RegisterListener(Action action);
    void UnregisterListener(const Engine::DelegateKey& action);

    template <class X>
    void RegisterListener(X* object, void (X::*member)(const std::any&)) {
        registrations_.AddMember(object, member, ActionText());
    }
    template <class X>
    void UnregisterListener(X* object, void (X::*member)(const std::any&)) {
        registrations_.RemoveAction(Engine::DelegateKey::ForMember(static_cast<const X*>(object), member),
                                    ActionText());
    }

    // Held as a value, as GameEvent::Subscribe.
    [[nodiscard]] Engine::Subscription Subscribe(Action action);
    template <class X>
    [[nodiscard]] Engine::Subscription Subscribe(X* object, void (X::*member)(const std::any&)) {
        return registrations_.Hold(registrations_.AddMember(object, member, ActionText()));
    }

    // An empty std::any stands for no argument (null).
    void Raise(const std::any& param);
    void Raise(const char* text) { Raise(text != nullptr ? std::any(std::string(text)) : std::any()); }
    void Raise(std::nullptr_t) { Raise(std::any()); }

    bool IsRegistered(IGameEventArgListener* listener) const { return registrations_.HasListener(listener); }
    template <class X>
    bool IsRegistered(const X* object, void (X::*member)(const std::any&)) const {
        return registrations_.HasAction(Engine::DelegateKey::ForMember(object, member));
    }
    std::size_t listenerCount() const { return registrations_.listenerCount(); }
    std::size_t actionCount() const { return registrations_.actionCount(); }

private:
    static std::string ActionText();

    Detail::ChannelRegistrations<IGameEventArgListener, const std::any&> registrations_;
};

}  // namespace Tovu::Core::Events
