#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/Event.h"

namespace Tovu::Engine {

// A bag of subscriptions to events of any signature, each taken off its event when the bag is cleared or
// destroyed. For owners that subscribe while enabled and let go when disabled:
//
//   void OnEnable() override { subscriptions_.Add(model->changed, this, &View::OnChanged); }
//   void OnDisable() override { subscriptions_.Clear(); }
//
// It also takes over subscriptions that other publishers hand out (Add(Subscription)). During a raise, adding
// and clearing follow the rule of the publisher that raises. An Event works on a snapshot: a handler added
// while it raises runs from the next raise on; a bag cleared while it raises takes its handlers off its later
// raises only. Another publisher may have a rule of its own for removals during a raise.
// The bag may outlive the publishers it holds subscriptions to; clearing it then leaves those alone.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(Subscriptions&&) noexcept = default;
    // This bag's own subscriptions end; it takes over the other's.
    Subscriptions& operator=(Subscriptions&&) noexcept = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    template <class... Args>
    void Add(Event<Args...>& event, typename Event<Args...>::Handler handler) {
        items_.push_back(event.Subscribe(std::move(handler)));
    }
    template <class T, class... Args>
    void Add(Event<Args...>& event, T* object, void (T::*member)(Args...)) {
        items_.push_back(event.Subscribe(object, member));
    }
    template <class T, class... Args>
    void Add(Event<Args...>& event, const T* object, void (T::*member)(Args...) const) {
        items_.push_back(event.Subscribe(object, member));
    }
    // Takes over a subscription made elsewhere; an empty one is ignored.
    void Add(Subscription subscription) {
        if (subscription.IsActive()) {
            items_.push_back(std::move(subscription));
        }
    }

    // Takes every handler of the bag off its event; the bag is empty afterwards.
    void Clear() {
        std::vector<Subscription> items = std::move(items_);
        items_.clear();
        while (!items.empty()) {
            items.pop_back();
        }
    }

    // How many subscriptions the bag holds (each one added since the last Clear).
    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }

private:
    std::vector<Subscription> items_;
};

}  // namespace Tovu::Engine
