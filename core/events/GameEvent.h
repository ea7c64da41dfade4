#pragma once

#include <functional>
#include <string>

#include "core/events/ChannelRegistrations.h"
#include "core/events/IGameEventListener.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"

namespace Tovu::Core::Events {

// An event channel without argument: a data asset that the raisers and the hearers of a game event share.
//
// Raise calls the listeners from the last registered to the first, then the actions the same way, so the
// newest subscriber hears first and every listener comes before every action. Each list is taken as it stands
// when its turn begins: an entry unregistered in the meantime is skipped, one registered in the meantime is
// first called by the next Raise. A failure in a listener or action ends the Raise and reaches the raiser.
// Raising again from inside a handler works on its own snapshot.
//
// Registering what is already registered, or unregistering what is not, writes a warning and changes
// nothing. A listener is itself; an action of (object, member function) equals any other of the same pair,
// so the pair can be unregistered without keeping anything; a free callable is identified by the key that
// registering it returns. Targets that are engine objects are skipped once destroyed.
//
// Subscribe registers an action the same way (same order, same duplicate rule) and gives it as an
// Engine::Subscription instead: resetting or destroying it takes off exactly the entry it added, as
// unregistering would (so an entry not yet called in a raise under way is skipped). It may outlive the
// channel; it then does nothing. An action unregistered by other means leaves it inactive.
//
// Registrations live in memory only: a channel starts each process empty. Main thread only.
class GameEvent : public Engine::Object {
public:
    using Action = std::function<void()>;

    void RegisterListener(IGameEventListener* listener);
    void UnregisterListener(IGameEventListener* listener);

    // A free callable; keep the key to unregister it.
    Engine::DelegateKey RegisterListener(Action action);
    void UnregisterListener(const Engine::DelegateKey& action);

    template <class X>
    void RegisterListener(X* object, void (X::*member)()) {
        registrations_.AddMember(object, member, ActionText());
    }
    template <class X>
    void UnregisterListener(X* object, void (X::*member)()) {
        registrations_.RemoveAction(Engine::DelegateKey::ForMember(static_cast<const X*>(object), member),
                                    ActionText());
    }

    // An action held as a value (see above). A member action already registered warns and gives an empty
    // subscription; a null action is refused as RegisterListener refuses it.
    [[nodiscard]] Engine::Subscription Subscribe(Action action);
    template <class X>
    [[nodiscard]] Engine::Subscription Subscribe(X* object, void (X::*member)()) {
        return registrations_.Hold(registrations_.AddMember(object, member, ActionText()));
    }

    void Raise();

    bool IsRegistered(IGameEventListener* listener) const { return registrations_.HasListener(listener); }
    std::size_t listenerCount() const { return registrations_.listenerCount(); }
    std::size_t actionCount() const { return registrations_.actionCount(); }

private:
    static std::string ActionText();

    Detail::ChannelRegistrations<IGameEventListener> registrations_;
};

}  // namespace Tovu::Core::Events
