#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Exception.h"
#include "engine/base/Object.h"

namespace Tovu::Core::Events::Detail {

void WarnAlreadyRegistered(const std::string& text);
void WarnNotRegistered(const std::string& text);

template <class T>
std::shared_ptr<Engine::LifeToken> LifeOf(const T* target) {
    if constexpr (std::is_polymorphic_v<T>) {
        if (const auto* object = dynamic_cast<const Engine::Object*>(target)) {
            return object->lifeToken();
        }
    }
    return nullptr;
}

// The listeners and actions of one channel, and the raise that both channel kinds share: listeners from the
// newest to the oldest, then actions the same way, each list as it stood when its turn began; an entry
// removed in the meantime is skipped, an entry added in the meantime waits for the next raise. An entry whose
// target object has died is skipped and dropped. A failure ends the raise and reaches the raiser.
//
// An action can also be held as an Engine::Subscription (Hold): the lists live in a state shared with the
// raise in progress and seen weakly by the subscriptions, so a subscription that outlives its channel does
// nothing, and it removes exactly its own entry (by serial) under the same rule as RemoveAction.
template <class Listener, class... Args>
class ChannelRegistrations {
public:
    using Action = std::function<void(Args...)>;

    ChannelRegistrations() = default;
    // The subscriptions made on these registrations see their state; a copy would not be theirs.
    ChannelRegistrations(const ChannelRegistrations&) = delete;
    ChannelRegistrations& operator=(const ChannelRegistrations&) = delete;

    void AddListener(Listener* listener, const std::string& text) {
        if (listener == nullptr) {
            throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'listener')");
        }
        if (FindListener(listener) != state_->listeners.end()) {
            WarnAlreadyRegistered(text);
            return;
        }
        state_->listeners.push_back({listener, std::make_shared<bool>(true), LifeOf(listener)});
    }
    void RemoveListener(Listener* listener, const std::string& text) {
        auto it = FindListener(listener);
        if (it == state_->listeners.end()) {
            WarnNotRegistered(text);
            return;
        }
        *it->registered = false;
        state_->listeners.erase(it);
    }

    // Returns the new entry's serial, or 0 when an action of the same key was already there (warned).
    std::uint64_t AddAction(const Engine::DelegateKey& key, Action action,
                            std::shared_ptr<Engine::LifeToken> life, const std::string& text) {
        if (!action) {
            throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'action')");
        }
        if (FindAction(key) != state_->actions.end()) {
            WarnAlreadyRegistered(text);
            return 0;
        }
        const std::uint64_t serial = state_->nextSerial++;
        state_->actions.push_back(
            {key, serial, std::move(action), std::make_shared<bool>(true), std::move(life)});
        return serial;
    }
    // A member function of `object`, keyed by (object, member); as AddAction.
    template <class X>
    std::uint64_t AddMember(X* object, void (X::*member)(Args...), const std::string& text) {
        return AddAction(
            Engine::DelegateKey::ForMember(static_cast<const X*>(object), member),
            [object, member](Args... args) { (object->*member)(args...); },
            LifeOf(static_cast<const X*>(object)), text);
    }
    void RemoveAction(const Engine::DelegateKey& key, const std::string& text) {
        auto it = FindAction(key);
        if (it == state_->actions.end()) {
            WarnNotRegistered(text);
            return;
        }
        *it->registered = false;
        state_->actions.erase(it);
    }

    // The action of `serial` (from AddAction) as a subscription; an empty one for serial 0.
    Engine::Subscription Hold(std::uint64_t serial) const {
        return serial != 0 ? Engine::Subscription(state_, serial, &kOps) : Engine::Subscription();
    }

    void Raise(Args... args) {
        // Held for the whole raise, so that a handler may end subscriptions or release the channel.
        const std::shared_ptr<State> state = state_;
        const std::vector<ListenerEntry> listeners = state->listeners;
        for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
            if (*it->registered && IsAlive(it->life)) {
                it->listener->OnEventRaised(args...);
            }
        }
        const std::vector<ActionEntry> actions = state->actions;
        for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
            if (*it->registered && IsAlive(it->life)) {
                it->action(args...);
            }
        }
        DropDead(*state);
    }

    bool HasListener(Listener* listener) const { return FindListener(listener) != state_->listeners.end(); }
    bool HasAction(const Engine::DelegateKey& key) const { return FindAction(key) != state_->actions.end(); }
    std::size_t listenerCount() const { return state_->listeners.size(); }
    std::size_t actionCount() const { return state_->actions.size(); }

private:
    struct ListenerEntry {
        Listener* listener;
        std::shared_ptr<bool> registered;
        std::shared_ptr<Engine::LifeToken> life;
    };
    struct ActionEntry {
        Engine::DelegateKey key;
        std::uint64_t serial;  // tells apart entries of equal keys over time, for the subscriptions
        Action action;
        std::shared_ptr<bool> registered;
        std::shared_ptr<Engine::LifeToken> life;
    };
    struct State {
        std::vector<ListenerEntry> listeners;
        std::vector<ActionEntry> actions;
        std::uint64_t nextSerial = 1;
    };

    static bool IsAlive(const std::shared_ptr<Engine::LifeToken>& life) { return !life || life->alive; }

    auto FindListener(Listener* listener) const {
        return std::find_if(state_->listeners.begin(), state_->listeners.end(),
                            [&](const ListenerEntry& e) { return e.listener == listener; });
    }
    auto FindAction(const Engine::DelegateKey& key) const {
        return std::find_if(state_->actions.begin(), state_->actions.end(),
                            [&](const ActionEntry& e) { return e.key == key; });
    }

    static void RemoveSerial(void* state, std::uint64_t serial) {
        auto& actions = static_cast<State*>(state)->actions;
        const auto it = std::find_if(actions.begin(), actions.end(),
                                     [serial](const ActionEntry& e) { return e.serial == serial; });
        if (it != actions.end()) {
            *it->registered = false;
            actions.erase(it);
        }
    }
    static bool ContainsSerial(const void* state, std::uint64_t serial) {
        const auto& actions = static_cast<const State*>(state)->actions;
        const auto it = std::find_if(actions.begin(), actions.end(),
                                     [serial](const ActionEntry& e) { return e.serial == serial; });
        return it != actions.end() && IsAlive(it->life);
    }
    static constexpr Engine::Subscription::Ops kOps{&RemoveSerial, &ContainsSerial};

    static void DropDead(State& state) {
        const auto dead = [](const auto& e) {
            if (e.life && !e.life->alive) {
                *e.registered = false;
                return true;
            }
            return false;
        };
        std::erase_if(state.listeners, dead);
        std::erase_if(state.actions, dead);
    }

    // Owned here (and by a raise in progress); the subscriptions see it weakly.
    const std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Tovu::Core::Events::Detail
