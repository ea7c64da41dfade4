/*
 * Checks that the flight stays pending while the effect lives and resolves through its
 * destruction.
 */
#include "slot/gfx/SelfDestroyAnimatedView.h"

#include <gtest/gtest.h>

#include "slot/gfx/FlyEffectTestSupport.h"

namespace Tovu::GFX {
namespace {

class SelfDestroyAnimatedViewTest : public Testing::FlyEffectTest {};

TEST_F(SelfDestroyAnimatedViewTest, TheFlightLastsUntilTheObjectIsDestroyed) {
    auto* view =
        Engine::GameObject::CreateUI("Effect", canvas->transform())->AddComponent<SelfDestroyAnimatedView>();
    const Engine::Promise<> p = view->Animate(true, Place("Target", Engine::Vec2(0, 100)));
    h.RunFor(2);
    EXPECT_TRUE(p.IsPending());
    EXPECT_TRUE(view->IsAlive());
    Engine::Destroy(view->gameObject());
    // Destroy is deferred: OnDestroy has not run yet, so the promise settles only in the tick that
    // follows.
    EXPECT_TRUE(p.IsPending());
    h.Tick();
    EXPECT_TRUE(p.IsResolved());
}

}  // namespace
}  // namespace Tovu::GFX
