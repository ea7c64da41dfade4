/*
 * Lifts elements and puts them back on real canvases in an engine harness, comparing world
 * placement, parent, object layer and the stored record. The fixture nests an icon in a counter
 * and the counter in a bar, so a test can lift a whole subtree or just its child. The cases are a
 * repeated lift, a round trip, a missing rewards layer or parent, and an element that was a scene
 * root.
 */
#include "core/ui/RewardLayerMove.h"

#include <gtest/gtest.h>

#include "core/ui/OriginalParentData.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::UI {
namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::UiFactory;
using Engine::Vec2;
using Engine::Vec3;

// A top bar with a gold counter (and its icon) on the screen canvas, and the rewards layer: a canvas of its
// own, shifted and scaled so that keeping the world placement shows in the local values.
class RewardLayerMoveTest : public ::testing::Test {
protected:
    RewardLayerMoveTest() {
        h.scene();
        Engine::SceneManager::BuildScope build;
        Engine::Canvas* screen = UiFactory::CreateCanvas("Screen", "Default", 0);
        bar = UiFactory::CreateRect("Bar", screen->transform(), Vec2(540, 80), Vec2(0, 440));
        counter = UiFactory::CreateRect("GoldCounter", bar, Vec2(200, 64), Vec2(-160, 0));
        // The 3 differs from the record's default layer 0 and from kDialogsLayer, 5, so a layer
        // that was not recorded or not put back shows in the checks.
        counter->gameObject()->set_layer(3);
        icon = UiFactory::CreateRect("GoldIcon", counter, Vec2(56, 56), Vec2(-70, 0));
        icon->gameObject()->set_layer(3);
        Engine::Canvas* rewards =
            UiFactory::CreateCanvas("RewardsLayer", "Dialogs", 180, screen->transform(), true);
        layer = rewards->gameObject()->rectTransform();
        layer->set_anchoredPosition(Vec2(30, -20));
        layer->set_localScale(Vec3(2, 2, 1));
    }

    // Compares x and y within 0.001, because a change of parent recomputes the local values and
    // brings float rounding; z is not compared.
    static void ExpectNear(Vec3 a, Vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }
    static const OriginalParentData* DataOf(const Engine::Transform* t) {
        return t->gameObject()->GetComponent<OriginalParentData>();
    }

    Engine::EngineHarness h;
    RectTransform* bar = nullptr;
    RectTransform* counter = nullptr;
    RectTransform* icon = nullptr;
    RectTransform* layer = nullptr;
};

TEST_F(RewardLayerMoveTest, LiftingKeepsTheWorldPlacementAndRemembersTheFirstParentAndLayer) {
    const Vec3 at = counter->position();
    const Vec3 scale = counter->lossyScale();
    RewardLayerMove::Lift(counter, layer);
    EXPECT_EQ(counter->parent(), layer);
    EXPECT_TRUE(RewardLayerMove::IsLifted(counter));
    ExpectNear(counter->position(), at);
    ExpectNear(counter->lossyScale(), scale);
    EXPECT_EQ(counter->gameObject()->layer(), RewardLayerMove::kDialogsLayer);
    EXPECT_EQ(icon->gameObject()->layer(), RewardLayerMove::kDialogsLayer) << "and everything below it";
    const OriginalParentData* data = DataOf(counter);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->originalParent.Get(), bar);
    EXPECT_EQ(data->originalLayer, 3);
    EXPECT_TRUE(data->switched);

    // The second lift names the bar as its target. Without the check of switched the counter would
    // land under the bar, and the record would hold the rewards layer as parent and 5 as layer.
    RewardLayerMove::Lift(counter, bar);
    EXPECT_EQ(counter->parent(), layer) << "lifting again changes nothing";
    EXPECT_EQ(DataOf(counter)->originalParent.Get(), bar);
    EXPECT_EQ(DataOf(counter)->originalLayer, 3);
    EXPECT_EQ(counter->gameObject()->GetComponents<OriginalParentData>().size(), 1u);
}

TEST_F(RewardLayerMoveTest, PuttingBackRestoresTheParentAndTheLayerKeepingTheWorldPlacement) {
    const Vec3 at = counter->position();
    RewardLayerMove::Lift(counter, layer);
    RewardLayerMove::PutBack(counter);
    EXPECT_EQ(counter->parent(), bar);
    EXPECT_FALSE(RewardLayerMove::IsLifted(counter));
    ExpectNear(counter->position(), at);
    // The bar has not moved in between, so keeping the world position also brings back the
    // original local offset.
    ExpectNear(counter->anchoredPosition(), Vec2(-160, 0));
    EXPECT_EQ(counter->gameObject()->layer(), 3);
    EXPECT_EQ(icon->gameObject()->layer(), 3);

    // This works only because PutBack cleared switched; a lift of an element still marked returns
    // early.
    RewardLayerMove::Lift(counter, layer);
    EXPECT_EQ(counter->parent(), layer) << "it can be lifted again";
}

// What must not move an element: a lift without a rewards layer, a put-back of an element that was never
// lifted (it would land at the root of the scene), and a put-back whose remembered parent has gone.
TEST_F(RewardLayerMoveTest, AnElementWithNowhereToGoStaysWhereItIs) {
    RewardLayerMove::Lift(counter, nullptr);
    EXPECT_EQ(counter->parent(), bar);
    EXPECT_FALSE(RewardLayerMove::IsLifted(counter));
    EXPECT_EQ(counter->gameObject()->layer(), 3);

    RewardLayerMove::PutBack(icon);
    EXPECT_EQ(icon->parent(), counter) << "never lifted";

    // Only the icon is lifted, which takes it out of the counter's subtree, so it survives when
    // the counter is destroyed next.
    RewardLayerMove::Lift(icon, layer);
    Engine::DestroyImmediate(counter->gameObject());
    RewardLayerMove::PutBack(icon);
    EXPECT_EQ(icon->parent(), layer) << "its parent has gone";
    EXPECT_FALSE(RewardLayerMove::IsLifted(icon));
    EXPECT_EQ(icon->gameObject()->layer(), 3);

    // A null element is ignored by both calls, and nothing in the whole test may have reached the
    // harness as an unhandled report.
    RewardLayerMove::Lift(nullptr, layer);
    RewardLayerMove::PutBack(nullptr);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(RewardLayerMoveTest, ARootOfTheSceneGoesBackToBeingARoot) {
    // A root has no parent, so the record holds null from the start. PutBack must tell this from a
    // parent that was destroyed, where the element stays on the rewards layer.
    GameObject* loose = GameObject::CreateUI("Loose", nullptr);
    RewardLayerMove::Lift(loose->transform(), layer);
    EXPECT_EQ(loose->transform()->parent(), layer);
    RewardLayerMove::PutBack(loose->transform());
    EXPECT_EQ(loose->transform()->parent(), nullptr);
}

}  // namespace
}  // namespace Tovu::UI
