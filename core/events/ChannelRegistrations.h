#pragma once

#include <algorithm>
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
template <class Listener, class... Args>
class ChannelRegistrations {
public:
    using Action = std::function<void(Args...)>;

    void AddListener(Listener* listener, const std::string& text) {
        if (listener == nullptr) {
            throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'listener')");
        }
        if (FindListener(listener) != listeners_.end()) {
            WarnAlreadyRegistered(text);
            return;
        }
        listeners_.push_back({listener, std::make_shared<bool>(true), LifeOf(listener)});
    }
    void RemoveListener(Listener* listener, const std::string& text) {
        auto it = FindListener(listener);
        if (it == listeners_.end()) {
            WarnNotRegistered(text);
            return;
        }
        *it->registered = false;
        listeners_.erase(it);
    }

    void AddAction(const Engine::DelegateKey& key, Action action, std::shared_ptr<Engine::LifeToken> life,
                   const std::string& text) {
        if (!action) {
            throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'action')");
        }
        if (FindAction(key) != actions_.end()) {
            WarnAlreadyRegistered(text);
            return;
        }
        actions_.push_back({key, std::move(action), std::make_shared<bool>(true), std::move(life)});
    }
    void RemoveAction(const Engine::DelegateKey& key, const std::string& text) {
        auto it = FindAction(key);
        if (it == actions_.end()) {
            WarnNotRegistered(text);
            return;
        }
        *it->registered = false;
        actions_.erase(it);
    }

    void Raise(Args... args) {
        const std::vector<ListenerEntry> listeners = listeners_;
        for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
            if (*it->registered && IsAlive(it->life)) {
                it->listener->OnEventRaised(args...);
            }
        }
        const std::vector<ActionEntry> actions = actions_;
        for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
            if (*it->registered && IsAlive(it->life)) {
                it->action(args...);
            }
        }
        DropDead();
    }

    bool HasListener(Listener* listener) const { return FindListener(listener) != listeners_.end(); }
    bool HasAction(const Engine::DelegateKey& key) const { return FindAction(key) != actions_.end(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    std::size_t actionCount() const { return actions_.size(); }

private:
    struct ListenerEntry {
        Listener* listener;
        std::shared_ptr<bool> registered;
        std::shared_ptr<Engine::LifeToken> life;
    };
    struct ActionEntry {
        Engine::DelegateKey key;
        Action action;
        std::shared_ptr<bool> registered;
        std::shared_ptr<Engine::LifeToken> life;
    };

    static bool IsAlive(const std::shared_ptr<Engine::LifeToken>& life) { return !life || life->alive; }

    auto FindListener(Listener* listener) {
        return std::find_if(listeners_.begin(), listeners_.end(),
                            [&](const ListenerEntry& e) { return e.listener == listener; });
    }
    auto FindListener(Listener* listener) const {
        return std::find_if(listeners_.begin(), listeners_.end(),
                            [&](const ListenerEntry& e) { return e.listener == listener; });
    }
    auto FindAction(const Engine::DelegateKey& key) {
        return std::find_if(actions_.begin(), actions_.end(),
                            [&](const ActionEntry& e) { return e.key == key; });
    }
    auto FindAction(const Engine::DelegateKey& key) const {
        return std::find_if(actions_.begin(), actions_.end(),
                            [&](const ActionEntry& e) { return e.key == key; });
    }

    void DropDead() {
        const auto dead = [](const auto& e) {
            if (e.life && !e.life->alive) {
                *e.registered = false;
                return true;
            }
            return false;
        };
        std::erase_if(listeners_, dead);
        std::erase_if(actions_, dead);
    }

    std::vector<ListenerEntry> listeners_;
    std::vector<ActionEntry> actions_;
};

}  // namespace Tovu::Core::Events::Detail
