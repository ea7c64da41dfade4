/*
 * Checks that a Ref reaches a live target, and tests false and throws on access once the target is
 * gone or was never set.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tovu::Engine {
namespace {

struct Thing : Object {
    int value = 7;
};
struct Derived : Thing {};

TEST(RefTest, LiveTargetIsReachable) {
    Thing t;
    Ref<Thing> r(&t);
    EXPECT_TRUE(r);
    EXPECT_EQ(r->value, 7);
    EXPECT_EQ(r.Get(), &t);
}

TEST(RefTest, DestroyedTargetTestsFalseAndThrowsOnAccess) {
    auto t = std::make_unique<Thing>();
    Ref<Thing> r(t.get());
    t.reset();
    EXPECT_FALSE(r);
    EXPECT_EQ(r.Get(), nullptr);
    // Comparing with nullptr asks whether the target is alive; the stored pointer itself is not
    // cleared.
    EXPECT_TRUE(r == nullptr);
    EXPECT_THROW((void)r->value, NullReferenceError);
    EXPECT_THROW((void)*r, NullReferenceError);
}

TEST(RefTest, EmptyRefThrowsNullReference) {
    Ref<Thing> r;
    EXPECT_FALSE(r);
    EXPECT_THROW((void)r->value, NullReferenceError);
}

TEST(RefTest, ConvertsToBaseAndSharesLiveness) {
    auto d = std::make_unique<Derived>();
    Ref<Derived> rd(d.get());
    // The converted Ref shares the same life token, so destroying the object through d is seen by
    // both.
    Ref<Thing> rt = rd;
    EXPECT_TRUE(rt);
    d.reset();
    EXPECT_FALSE(rt);
}

}  // namespace
}  // namespace Tovu::Engine
