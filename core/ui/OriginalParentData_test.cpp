/*
 * Checks the record's defaults, and that its parent reference compares equal to null once the
 * parent object has been destroyed.
 */
#include "core/ui/OriginalParentData.h"

#include <gtest/gtest.h>

#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::UI {
namespace {

TEST(OriginalParentDataTest, StartsNotSwitchedAndForgetsAParentThatIsGone) {
    Engine::EngineHarness h;
    auto* holder = Engine::GameObject::Create("Holder", h.scene());
    auto* counter = Engine::GameObject::Create("GoldCounter", holder->transform());
    auto* data = counter->AddComponent<OriginalParentData>();
    EXPECT_FALSE(data->switched);
    EXPECT_EQ(data->originalLayer, 0);
    EXPECT_EQ(data->originalParent, nullptr);

    auto* other = Engine::GameObject::Create("Other", h.scene());
    auto* lifted = Engine::GameObject::Create("Lifted", other->transform());
    auto* remembered = lifted->AddComponent<OriginalParentData>();
    // The record sits on an object under Other, not under Holder, so it outlives the destroyed
    // parent and can still be read afterwards.
    remembered->originalParent = holder->transform();
    Engine::DestroyImmediate(holder);
    EXPECT_EQ(remembered->originalParent, nullptr) << "a destroyed parent is never handed back";
}

}  // namespace
}  // namespace Tovu::UI
