#include "engine/base/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Tovu::Engine {
namespace {

struct Listener : Object {
    std::vector<std::string>* log;
    std::string id;
    Listener(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void OnValue(int v) { log->push_back(id + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(id + "-other:" + std::to_string(v)); }
};

TEST(EventTest, RaisesInSubscriptionOrder) {
    std::vector<std::string> log;
    Listener a(&log, "a"), b(&log, "b");
    Event<int> e;
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST(EventTest, MemberHandlersCompareByObjectAndFunction) {
    std::vector<std::string> log;
    Listener a(&log, "a"), b(&log, "b");
    Event<int> e;
    e.Add(&a, &Listener::OnValue);
    e.Add(&a, &Listener::Other);
    e.Add(&b, &Listener::OnValue);
    e.Remove(&a, &Listener::OnValue);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a-other:2", "b:2"}));
    EXPECT_FALSE(e.Contains(&a, &Listener::OnValue));
    EXPECT_TRUE(e.Contains(&b, &Listener::OnValue));
}

TEST(EventTest, SameHandlerTwiceRunsTwiceAndRemoveTakesOne) {
    std::vector<std::string> log;
    Listener a(&log, "a");
    Event<int> e;
    e.Add(&a, &Listener::OnValue);
    e.Add(&a, &Listener::OnValue);
    e.Raise(1);
    e.Remove(&a, &Listener::OnValue);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:1", "a:2"}));
}

TEST(EventTest, ChangesDuringRaiseApplyToLaterRaises) {
    Event<> e;
    std::vector<std::string> log;
    DelegateKey second;
    e.Add([&] {
        log.push_back("first");
        e.Remove(second);
        e.Add([&] { log.push_back("added"); });
    });
    second = e.Add([&] { log.push_back("second"); });
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, DeadObjectHandlerIsSkippedAndDropped) {
    std::vector<std::string> log;
    Event<int> e;
    {
        Listener gone(&log, "gone");
        e.Add(&gone, &Listener::OnValue);
    }
    e.Raise(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e.Count(), 0u);
}

TEST(EventTest, ThrowingHandlerStopsRaiseAndReachesCaller) {
    Event<> e;
    int after = 0;
    e.Add([] { throw std::runtime_error("boom"); });
    e.Add([&] { ++after; });
    EXPECT_THROW(e.Raise(), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST(EventTest, ScopedSubscriptionEndsWithItsOwner) {
    Event<int> e;
    int seen = 0;
    {
        ScopedSubscription<int> sub(e, [&](int v) { seen += v; });
        e.Raise(1);
    }
    e.Raise(10);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(e.Empty());
}

}  // namespace
}  // namespace Tovu::Engine
