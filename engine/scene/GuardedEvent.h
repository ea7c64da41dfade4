#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/CallbackGuard.h"

namespace Tovu::Engine {

// A multicast event that the engine raises (scene loaded, scene unloaded, operation completed). It behaves
// like Event (subscription order, snapshot on raise, member handlers identified by (object, member), dead
// Object targets skipped) except that each handler runs on its own guard: a handler that throws is reported
// under the event's name and the remaining handlers still run.
template <class... Args>
class GuardedEvent {
public:
    using Handler = std::function<void(Args...)>;

    explicit GuardedEvent(std::string where) : where_(std::move(where)) {}

    DelegateKey Add(Handler handler) {
        DelegateKey key = DelegateKey::Unique();
        entries_.push_back(Entry{key, std::move(handler), nullptr});
        return key;
    }
    template <class T>
    void Add(T* object, void (T::*member)(Args...)) {
        entries_.push_back(Entry{DelegateKey::ForMember(static_cast<const T*>(object), member),
                                 [object, member](Args... args) { (object->*member)(args...); },
                                 LifeOf(object)});
    }
    template <class T>
    void Remove(T* object, void (T::*member)(Args...)) {
        Remove(DelegateKey::ForMember(static_cast<const T*>(object), member));
    }
    void Remove(const DelegateKey& key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->key == key) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    template <class T>
    bool Contains(T* object, void (T::*member)(Args...)) const {
        DelegateKey key = DelegateKey::ForMember(static_cast<const T*>(object), member);
        for (const auto& e : entries_) {
            if (e.key == key) {
                return true;
            }
        }
        return false;
    }

    void Raise(Args... args) {
        if (entries_.empty()) {
            return;
        }
        std::vector<Entry> snapshot = entries_;
        bool sawDead = false;
        for (const auto& e : snapshot) {
            if (e.life && !e.life->alive) {
                sawDead = true;
                continue;
            }
            InvokeGuarded(where_.c_str(), [&] { e.handler(args...); });
        }
        if (sawDead) {
            std::erase_if(entries_, [](const Entry& e) { return e.life && !e.life->alive; });
        }
    }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        DelegateKey key;
        Handler handler;
        std::shared_ptr<LifeToken> life;
    };
    template <class T>
    static std::shared_ptr<LifeToken> LifeOf(const T* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return object ? object->lifeToken() : nullptr;
        } else {
            return nullptr;
        }
    }

    std::string where_;
    std::vector<Entry> entries_;
};

}  // namespace Tovu::Engine
