/*
 * Checks that a Subscriptions bag takes exactly its own handlers off their publishers, first with
 * Event and then with a second publisher that hands out Subscription objects over its own handler
 * list. Handlers write to a log or add to a counter, the test raises before and after the bag
 * ends, and the exact log or sum shows which handlers ran. Handlers capture those logs and
 * counters by reference, so each test declares them before its bag.
 */
#include "engine/base/Subscriptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tovu::Engine {
namespace {

struct Model {
    Event<> reset;
    Event<int> changed;
    Event<const std::string&> renamed;
};

struct View : Object {
    // Not owned: the vector must outlive every raise that reaches this view.
    std::vector<std::string>* log;
    explicit View(std::vector<std::string>* l) : log(l) {}
    void OnChanged(int v) { log->push_back("view:" + std::to_string(v)); }
    // Being const, this member selects the Add overload for const member functions, while
    // OnChanged selects the non-const one.
    void OnRenamed(const std::string& name) const { log->push_back("view:" + name); }
};

// Subscribes `bag` to every event of `model`, with free and member handlers.
void SubscribeAll(Subscriptions& bag, Model& model, View& view, std::vector<std::string>& log) {
    // Three events get four handlers, because changed receives both a member and a free one;
    // callers rely on that count of 4.
    bag.Add(model.reset, [&log] { log.push_back("reset"); });
    bag.Add(model.changed, &view, &View::OnChanged);
    bag.Add(model.changed, [&log](int v) { log.push_back("free:" + std::to_string(v)); });
    bag.Add(model.renamed, &view, &View::OnRenamed);
}

TEST(SubscriptionsTest, ClearingOrDestroyingTheBagTakesOffEveryHandlerItAdded) {
    using End = std::function<void(std::optional<Subscriptions>&)>;
    const std::pair<const char*, End> cases[] = {
        {"Clear", [](auto& bag) { bag->Clear(); }},
        {"destroyed", [](auto& bag) { bag.reset(); }},
        {"assigned over", [](auto& bag) { *bag = Subscriptions(); }},
    };
    for (const auto& [name, end] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> log;
        Model model;
        View view(&log);
        // Added directly to the event, not through the bag, so it has to survive every way of
        // ending the bag. It is the one handler left to log when changed is raised with 1.
        model.changed.Add([&log](int v) { log.push_back("other:" + std::to_string(v)); });
        // The optional lets one case destroy the bag with reset() while the model is still alive.
        std::optional<Subscriptions> bag(std::in_place);
        SubscribeAll(*bag, model, view, log);
        EXPECT_EQ(bag->Count(), 4u);

        end(bag);
        model.reset.Raise();
        model.changed.Raise(1);
        model.renamed.Raise("x");
        EXPECT_EQ(log, (std::vector<std::string>{"other:1"}));
        // After the "destroyed" case there is no bag to ask, so the first half of the condition
        // must be tested first.
        EXPECT_TRUE(!bag || bag->Empty());
    }
}

TEST(SubscriptionsTest, AClearedBagCanSubscribeAgain) {
    std::vector<std::string> log;
    Model model;
    View view(&log);
    Subscriptions bag;
    // The rounds would show a handler left behind by Clear: round 2 would then log "view:2" twice.
    for (int round = 1; round <= 3; ++round) {
        bag.Add(model.changed, &view, &View::OnChanged);
        model.changed.Raise(round);
        bag.Clear();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"view:1", "view:2", "view:3"}));
    EXPECT_TRUE(model.changed.Empty());
}

TEST(SubscriptionsTest, ChangesDuringARaiseApplyToLaterRaises) {
    std::vector<std::string> log;
    Event<int> e;
    Subscriptions bag;
    // Subscribed before the bagged handler and outside the bag, so it runs first and survives the
    // Clear it makes. In Raise(1) the cleared handler still logs "bagged:1" and the new one stays
    // silent; in Raise(2) the new one logs "added:2". The check for 1 keeps the second raise from
    // swapping handlers again.
    e.Add([&](int v) {
        log.push_back("first:" + std::to_string(v));
        if (v == 1) {
            bag.Clear();
            bag.Add(e, [&](int w) { log.push_back("added:" + std::to_string(w)); });
        }
    });
    bag.Add(e, [&](int v) { log.push_back("bagged:" + std::to_string(v)); });
    e.Raise(1);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "bagged:1", "first:2", "added:2"}));
}

TEST(SubscriptionsTest, ABagThatOutlivesItsEventsLeavesThemAlone) {
    std::vector<std::string> log;
    View view(&log);
    Event<int> kept;
    Subscriptions bag;
    {
        Model gone;
        SubscribeAll(bag, gone, view, log);
        // The fifth subscription, and the only one whose event is still alive after the block.
        bag.Add(kept, &view, &View::OnChanged);
    }
    // Clear meets four subscriptions to dead events and one to a live event. It must pass over the
    // four and still take the handler off `kept`, which is why the next raise logs nothing.
    bag.Clear();
    kept.Raise(1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(kept.Empty());

    {
        Model gone;
        SubscribeAll(bag, gone, view, log);
    }
    // The bag's destructor runs after the events are gone.
}

TEST(SubscriptionsTest, TakesOverHeldSubscriptionsAndIgnoresEmptyOnes) {
    Event<int> e;
    int seen = 0;
    Subscriptions bag;
    bag.Add(e.Subscribe([&](int v) { seen += v; }));
    bag.Add(Subscription());
    EXPECT_EQ(bag.Count(), 1u);
    e.Raise(1);
    bag.Clear();
    e.Raise(10);
    // A handler that survived Clear would have made this 11.
    EXPECT_EQ(seen, 1);
}

TEST(SubscriptionsTest, AMovedBagKeepsItsSubscriptions) {
    Event<int> e;
    int seen = 0;
    Subscriptions from;
    from.Add(e, [&](int v) { seen += v; });
    Subscriptions to(std::move(from));
    // Clearing the moved-from bag must not touch what `to` now holds. If it did, Raise(1) would
    // find no handler and `seen` would stay 0.
    from.Clear();
    e.Raise(1);
    to.Clear();
    e.Raise(10);
    EXPECT_EQ(seen, 1);
}

// A publisher that is not an Event: a bell with handlers of its own, handing out Subscriptions over them.
class Bell {
public:
    [[nodiscard]] Subscription Subscribe(std::function<void()> handler) {
        // Serials only count up and are not reused, so removing by an old serial cannot hit a
        // handler added later.
        const std::uint64_t serial = state_->nextSerial++;
        state_->handlers.push_back({serial, std::move(handler)});
        return Subscription(state_, serial, &kOps);
    }
    void Ring() {
        // Iterates over a copy, so a handler may subscribe or unsubscribe while the bell rings.
        // One removed during a ring still runs in that ring, and one added waits for the next.
        const auto handlers = state_->handlers;
        for (const auto& [serial, handler] : handlers) {
            handler();
        }
    }
    std::size_t Count() const { return state_->handlers.size(); }

private:
    struct State {
        std::vector<std::pair<std::uint64_t, std::function<void()>>> handlers;
        std::uint64_t nextSerial = 1;
    };
    // The pointer must be the State that Subscribe passed along with kOps, since the cast is
    // unchecked. A serial that is no longer present removes nothing.
    static void Remove(void* state, std::uint64_t serial) {
        std::erase_if(static_cast<State*>(state)->handlers,
                      [serial](const auto& h) { return h.first == serial; });
    }
    static bool Contains(const void* state, std::uint64_t serial) {
        const auto& handlers = static_cast<const State*>(state)->handlers;
        return std::any_of(handlers.begin(), handlers.end(),
                           [serial](const auto& h) { return h.first == serial; });
    }
    // Static, so the address given to each Subscription stays valid after the bell itself is
    // destroyed.
    static constexpr Subscription::Ops kOps{&Remove, &Contains};

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

TEST(SubscriptionsTest, AnotherPublishersSubscriptionEndsAsAnEventsDoes) {
    using End = std::function<void(std::optional<Subscription>&)>;
    const std::pair<const char*, End> cases[] = {
        {"Reset", [](auto& sub) { sub->Reset(); }},
        {"destroyed", [](auto& sub) { sub.reset(); }},
        {"assigned over", [](auto& sub) { *sub = Subscription(); }},
    };
    for (const auto& [name, end] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> log;
        Bell bell;
        // Stays subscribed throughout, to show that ending the other subscription removes only
        // that one's serial.
        Subscription kept = bell.Subscribe([&log] { log.push_back("kept"); });
        std::optional<Subscription> sub(bell.Subscribe([&log] { log.push_back("ended"); }));
        EXPECT_TRUE(sub->IsActive());
        bell.Ring();

        end(sub);
        // Two of the cases leave an inactive Subscription inside the optional, and "destroyed"
        // leaves the optional empty.
        EXPECT_TRUE(!sub || !sub->IsActive());
        bell.Ring();
        EXPECT_EQ(log, (std::vector<std::string>{"kept", "ended", "kept"}));
        EXPECT_EQ(bell.Count(), 1u);
        EXPECT_TRUE(kept.IsActive());
    }
}

TEST(SubscriptionsTest, AnotherPublisherGoneFirstLeavesItsSubscriptionsInert) {
    std::optional<Bell> bell(std::in_place);
    Subscription held = bell->Subscribe([] {});
    Subscriptions bag;
    bag.Add(bell->Subscribe([] {}));
    // The subscription was active when added; an inactive one would not have been counted.
    EXPECT_EQ(bag.Count(), 1u);
    bell.reset();
    EXPECT_FALSE(held.IsActive());
    // Resetting by hand must also be harmless once the bell's handler list is gone.
    held.Reset();
    bag.Clear();
    EXPECT_TRUE(bag.Empty());
    // `held`'s destructor runs with the bell gone too.
}

TEST(SubscriptionsTest, TheBagHoldsAnotherPublishersSubscriptions) {
    int rung = 0;
    Bell bell;
    Event<int> e;
    Subscriptions bag;
    bag.Add(bell.Subscribe([&rung] { ++rung; }));
    bag.Add(e, [&rung](int v) { rung += v; });
    bell.Ring();
    e.Raise(10);
    bag.Clear();
    bell.Ring();
    e.Raise(100);
    // 1 from the ring plus 10 from the raise. A leaked bell handler would give 12 and a leaked
    // event handler 111, so the sum tells which one stayed.
    EXPECT_EQ(rung, 11);
    EXPECT_EQ(bell.Count(), 0u);
    EXPECT_TRUE(e.Empty());
}

}  // namespace
}  // namespace Tovu::Engine
