#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/UnhandledFailure.h"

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
    // The object of a member function key, as the pointer it was made with; null for a free callable's key.
    const void* object() const { return object_; }

private:
    static constexpr std::size_t kMaxMemberSize = 32;
    const void* object_ = nullptr;
    const std::type_info* type_ = nullptr;
    std::array<unsigned char, kMaxMemberSize> member_{};
    std::size_t size_ = 0;
    std::uint64_t token_ = 0;
};

// What a raise does with a handler that throws.
enum class RaisePolicy {
    // The failure stops the raise (later handlers do not run) and reaches the raiser.
    Propagate,
    // Each handler runs on its own guard: a failure is reported with ReportUnhandledFailure under the event's
    // name, and the remaining handlers still run. For the events the engine raises on behalf of everyone.
    Guarded,
};

// One subscription held as a value, for any event signature: it takes its handler off the event when it is
// destroyed, reset or assigned over. Move-only. It removes exactly the handler it added, even when the same
// handler was also added elsewhere. It may outlive its event: once the event is gone, Reset and the
// destructor do nothing. When the event is moved, the subscription goes with it.
//
// Event makes them with Subscribe; any other publisher can hand them out too, over three things of its own:
//   - a state owned by the publisher through a shared_ptr, holding its handlers; the subscription sees it
//     weakly, so a publisher that is gone first is simply not reached;
//   - a serial that tells the subscribed handler apart in that state for as long as the state lives;
//   - a table of two functions (Ops) over that state, with static storage duration.
// `remove` takes the handler with that serial off if it is still there (and does nothing otherwise); it is
// called at most once per subscription, only while the state is alive (the subscription holds the state for
// the call), possibly from inside one of the publisher's raises: the publisher's own rule for removals
// during a raise applies. `contains` says whether that handler is still on and will be called. Both receive
// the state's address as the publisher passed it, to cast back:
//
//   static void Remove(void* state, std::uint64_t serial) { static_cast<State*>(state)->Erase(serial); }
//   static bool Contains(const void* state, std::uint64_t serial) { ... }
//   static constexpr Subscription::Ops kOps{&Remove, &Contains};
//   return Subscription(state_, entry.serial, &kOps);  // state_ is a std::shared_ptr<State>
class Subscription {
public:
    struct Ops {
        void (*remove)(void* state, std::uint64_t serial);
        bool (*contains)(const void* state, std::uint64_t serial);
    };

    Subscription() = default;
    // The handler `serial` on the publisher state `state`, taken off through `ops`. A null `ops` makes an
    // empty subscription.
    Subscription(std::weak_ptr<void> state, std::uint64_t serial, const Ops* ops)
        : state_(std::move(state)), serial_(serial), ops_(ops) {}
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Takes the handler off its publisher, if both are still there; the subscription is empty afterwards.
    void Reset();
    // True while the handler is on a live publisher: false once reset or moved from, once the publisher is
    // gone, and once the handler was taken off by other means (for an event: Remove, RemoveAll, Clear, its
    // target object died).
    bool IsActive() const;

private:
    std::weak_ptr<void> state_;
    std::uint64_t serial_ = 0;
    const Ops* ops_ = nullptr;
};

// A multicast event. Handlers run in subscription order on a snapshot taken when the raise starts, so adding
// or removing handlers from inside a handler (directly or through a Subscription) changes only later raises.
// Adding the same handler twice calls it twice; Remove takes off the most recent match. A member function
// handler whose object is an engine Object is skipped and dropped once the object has died. A handler that
// throws is treated as the event's RaisePolicy says (by default the failure reaches the raiser).
//
// Copying an event copies its policy, name and handlers; the Subscriptions made on the original stay with the
// original. A moved-from event is empty, with the default policy.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // `name` is what the guarded policy reports a failure under ("SceneManager.sceneLoaded").
    Event(RaisePolicy policy, std::string name) : state_(std::make_shared<State>()) {
        state_->policy = policy;
        state_->name = std::move(name);
    }
    Event(const Event& other) : state_(other.state_ ? std::make_shared<State>(*other.state_) : nullptr) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            state_ = other.state_ ? std::make_shared<State>(*other.state_) : nullptr;
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    ~Event() = default;

    RaisePolicy policy() const { return state_ ? state_->policy : RaisePolicy::Propagate; }
    const std::string& name() const {
        static const std::string kNone;
        return state_ ? state_->name : kNone;
    }

    // A free callable; keep the returned key to remove it.
    DelegateKey Add(Handler handler) { return Push(DelegateKey::Unique(), std::move(handler), nullptr).key; }

    // A member function of `object`, identified by (object, member) for Remove, Contains and RemoveAll.
    template <class T>
    DelegateKey Add(T* object, void (T::*member)(Args...)) {
        return PushMember(object, member).key;
    }
    template <class T>
    DelegateKey Add(const T* object, void (T::*member)(Args...) const) {
        return PushMember(object, member).key;
    }

    // The same, held as a value that takes the handler off again (see Subscription).
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        return Hold(Push(DelegateKey::Unique(), std::move(handler), nullptr));
    }
    template <class T>
    [[nodiscard]] Subscription Subscribe(T* object, void (T::*member)(Args...)) {
        return Hold(PushMember(object, member));
    }
    template <class T>
    [[nodiscard]] Subscription Subscribe(const T* object, void (T::*member)(Args...) const) {
        return Hold(PushMember(object, member));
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
        if (!state_) {
            return;
        }
        auto& entries = state_->entries;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->key == key) {
                entries.erase(std::next(it).base());
                return;
            }
        }
    }

    // Takes off every member function handler added with `object` (the same pointer that was passed to Add);
    // free callables and other objects' handlers stay. Returns how many were taken off.
    std::size_t RemoveAll(const void* object) {
        if (!state_ || object == nullptr) {
            return 0;
        }
        return std::erase_if(state_->entries, [object](const Entry& e) { return e.key.object() == object; });
    }

    bool Contains(const DelegateKey& key) const {
        if (!state_) {
            return false;
        }
        for (const auto& e : state_->entries) {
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
    template <class T>
    bool Contains(const T* object, void (T::*member)(Args...) const) const {
        return Contains(DelegateKey::ForMember(object, member));
    }

    void Raise(Args... args) {
        if (!state_ || state_->entries.empty()) {
            return;
        }
        // Held for the whole raise, so a handler may destroy the event that is raising it.
        std::shared_ptr<State> state = state_;
        std::vector<Entry> snapshot = state->entries;
        bool sawDead = false;
        for (const auto& e : snapshot) {
            if (e.life && !e.life->alive) {
                sawDead = true;
                continue;
            }
            if (state->policy == RaisePolicy::Guarded) {
                try {
                    e.handler(args...);
                } catch (...) {
                    ReportUnhandledFailure(std::current_exception(), state->name);
                }
            } else {
                e.handler(args...);
            }
        }
        if (sawDead) {
            std::erase_if(state->entries, [](const Entry& e) { return e.life && !e.life->alive; });
        }
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    std::size_t Count() const { return state_ ? state_->entries.size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        if (state_) {
            state_->entries.clear();
        }
    }

private:
    struct Entry {
        DelegateKey key;
        std::uint64_t serial = 0;  // tells apart entries with equal keys, for Subscription
        Handler handler;
        std::shared_ptr<LifeToken> life;
    };
    // Owned by the event (and by a raise in progress); the Subscriptions made on it see it weakly.
    struct State {
        RaisePolicy policy = RaisePolicy::Propagate;
        std::string name;
        std::vector<Entry> entries;
        std::uint64_t nextSerial = 1;
    };

    const Entry& Push(DelegateKey key, Handler handler, std::shared_ptr<LifeToken> life) {
        if (!state_) {
            state_ = std::make_shared<State>();
        }
        state_->entries.push_back(Entry{key, state_->nextSerial++, std::move(handler), std::move(life)});
        return state_->entries.back();
    }
    template <class T, class M>
    const Entry& PushMember(T* object, M member) {
        return Push(
            DelegateKey::ForMember(static_cast<const T*>(object), member),
            [object, member](Args... args) { (object->*member)(args...); }, LifeOf(object));
    }
    Subscription Hold(const Entry& entry) { return Subscription(state_, entry.serial, &kOps); }

    static void RemoveSerial(void* state, std::uint64_t serial) {
        std::erase_if(static_cast<State*>(state)->entries,
                      [serial](const Entry& e) { return e.serial == serial; });
    }
    static bool ContainsSerial(const void* state, std::uint64_t serial) {
        const auto& entries = static_cast<const State*>(state)->entries;
        for (const auto& e : entries) {
            if (e.serial == serial) {
                return !e.life || e.life->alive;
            }
        }
        return false;
    }
    static constexpr Subscription::Ops kOps{&RemoveSerial, &ContainsSerial};

    template <class T>
    static std::shared_ptr<LifeToken> LifeOf(const T* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return object ? object->lifeToken() : nullptr;
        } else {
            return nullptr;
        }
    }

    std::shared_ptr<State> state_;
};

// A Subscription spelled with its event's signature; the signature is deduced from the event:
//   ScopedSubscription sub(event, [](int v) { ... });
//   ScopedSubscription sub(event, this, &Listener::OnValue);
template <class... Args>
class ScopedSubscription : public Subscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : Subscription(event.Subscribe(std::move(handler))) {}
    template <class T>
    ScopedSubscription(Event<Args...>& event, T* object, void (T::*member)(Args...))
        : Subscription(event.Subscribe(object, member)) {}
    template <class T>
    ScopedSubscription(Event<Args...>& event, const T* object, void (T::*member)(Args...) const)
        : Subscription(event.Subscribe(object, member)) {}
};

}  // namespace Tovu::Engine
