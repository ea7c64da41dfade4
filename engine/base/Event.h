#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/Object.h"

namespace Tovu::Engine {

// Identity of a subscribed handler. A member function handler is identified by (object, member function), so
// the same pair can be removed later without keeping a token; a free callable gets a unique token.
class DelegateKey {
public:
    DelegateKey() = default;

    template <class T, class F>
    static DelegateKey ForMember(const T* object, F T::*member) {
        static_assert(sizeof(member) <= kMaxMemberSize, "member function pointer too large");
        DelegateKey key;
        key.object_ = object;
        key.type_ = &typeid(member);
        key.size_ = sizeof(member);
        std::memcpy(key.member_.data(), &member, sizeof(member));
        return key;
    }
    static DelegateKey Unique();

    bool operator==(const DelegateKey& other) const;
    bool IsValid() const { return object_ != nullptr || token_ != 0; }

private:
    static constexpr std::size_t kMaxMemberSize = 32;
    const void* object_ = nullptr;
    const std::type_info* type_ = nullptr;
    std::array<unsigned char, kMaxMemberSize> member_{};
    std::size_t size_ = 0;
    std::uint64_t token_ = 0;
};

// A multicast event. Handlers run in subscription order on a snapshot taken when the raise starts, so adding
// or removing handlers from inside a handler changes only later raises. Adding the same handler twice calls
// it twice; Remove takes off the most recent match. A handler whose target object has died is skipped and
// dropped. A handler that throws stops the raise and the failure reaches the raiser.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // A free callable; keep the returned key to remove it.
    DelegateKey Add(Handler handler) {
        DelegateKey key = DelegateKey::Unique();
        entries_.push_back(Entry{key, std::move(handler), nullptr});
        return key;
    }

    // A member function of `object`. If T is an engine Object the handler is skipped once the object dies.
    template <class T>
    void Add(T* object, void (T::*member)(Args...)) {
        entries_.push_back(Entry{DelegateKey::ForMember(object, member),
                                 [object, member](Args... args) { (object->*member)(args...); },
                                 LifeOf(object)});
    }
    template <class T>
    void Add(const T* object, void (T::*member)(Args...) const) {
        entries_.push_back(Entry{DelegateKey::ForMember(object, member),
                                 [object, member](Args... args) { (object->*member)(args...); },
                                 LifeOf(object)});
    }

    template <class T>
    void Remove(T* object, void (T::*member)(Args...)) {
        Remove(DelegateKey::ForMember(static_cast<const T*>(object), member));
    }
    template <class T>
    void Remove(const T* object, void (T::*member)(Args...) const) {
        Remove(DelegateKey::ForMember(object, member));
    }
    void Remove(const DelegateKey& key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->key == key) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    bool Contains(const DelegateKey& key) const {
        for (const auto& e : entries_) {
            if (e.key == key) {
                return true;
            }
        }
        return false;
    }
    template <class T>
    bool Contains(T* object, void (T::*member)(Args...)) const {
        return Contains(DelegateKey::ForMember(static_cast<const T*>(object), member));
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
            e.handler(args...);
        }
        if (sawDead) {
            std::erase_if(entries_, [](const Entry& e) { return e.life && !e.life->alive; });
        }
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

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

    std::vector<Entry> entries_;
};

// Removes a free-callable subscription when it goes out of scope; for owners that subscribe lambdas.
template <class... Args>
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : event_(&event), key_(event.Add(std::move(handler))) {}
    ScopedSubscription(ScopedSubscription&& other) noexcept { *this = std::move(other); }
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            event_ = std::exchange(other.event_, nullptr);
            key_ = other.key_;
        }
        return *this;
    }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ~ScopedSubscription() { Reset(); }

    void Reset() {
        if (event_) {
            event_->Remove(key_);
            event_ = nullptr;
        }
    }

private:
    Event<Args...>* event_ = nullptr;
    DelegateKey key_;
};

}  // namespace Tovu::Engine
