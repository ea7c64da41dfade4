/*
 * Plays both load animations through the controller on a test canvas, from the start through the
 * hold and the switch to the cleanup. The fixture registers the templates and builds the
 * controller with a separate animation parent, so that the move from one parent to the other can
 * be seen. The other tests cover the choice of path, a path without a template, a template without
 * the animation component, a cleanup during the entry and a second start without a cleanup. Where
 * a view goes through Destroy, a tick comes before the children are counted.
 */
#include "flow/transitions/FeatureTransitionController.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/transitions/TransitionsBuilder.h"
#include "flow/transitions/TransitionsTestSupport.h"

namespace Tovu::Transitions {
namespace {

using Engine::GameObject;
using Engine::Promise;
using Engine::TemplateRegistry;

// Two distinct names, so that a swap of the players on the panel would show.
TransitionData Players() {
    TransitionData data;
    data.playerAName = "Mira";
    data.playerBName = "Oskar";
    return data;
}

// The controller as the game scene has it, with the two load animations registered, and an animation parent
// elsewhere on the canvas (the slot's).
class FeatureTransitionControllerTest : public Testing::TransitionsTest {
protected:
    FeatureTransitionControllerTest() {
        // The templates are registered before a test starts an animation, since Instantiate looks
        // them up by path.
        RegisterTransitionTemplates();
        Engine::SceneManager::BuildScope build;
        controller = BuildFeatureTransitionController(canvas->transform());
        animationParent =
            Engine::UiFactory::CreateRect("AnimationParent", canvas->transform(), Engine::Vec2());
        Engine::UiFactory::Stretch(*animationParent);
    }

    FeatureTransitionController* controller = nullptr;
    Engine::RectTransform* animationParent = nullptr;
};

TEST_F(FeatureTransitionControllerTest, TemplatePathPicksTheAttackOrTheLootAnimation) {
    EXPECT_EQ(controller->TemplatePath(true), TransitionPaths::AttackLoadAnimation);
    EXPECT_EQ(controller->TemplatePath(false), TransitionPaths::LootLoadAnimation);
}

// root is the name the created object must have, which proves that isAttack picked the intended
// template.
struct LoadCase {
    const char* name;
    bool isAttack;
    const char* root;
};
std::ostream& operator<<(std::ostream& out, const LoadCase& c) {
    return out << c.name;
}

class LoadAnimationTest : public FeatureTransitionControllerTest,
                          public ::testing::WithParamInterface<LoadCase> {};

// One pass through the order the controller expects: start, wait for the hold, continue, wait for
// the end, clean up.
TEST_P(LoadAnimationTest, PlaysTheLoadAnimationFromHoldToEndAndCleansUp) {
    h.Tick();
    EXPECT_FALSE(controller->gameObject()->activeSelf());
    Promise<> holding = controller->StartLoadAnimation(GetParam().isAttack, animationParent, Players());
    EXPECT_TRUE(controller->gameObject()->activeSelf());
    ASSERT_TRUE(controller->transitionView);
    GameObject* view = controller->transitionView->gameObject();
    EXPECT_EQ(view->name(), GetParam().root);
    // The template was instantiated under animationParent; StartLoadAnimation moves it before
    // returning.
    EXPECT_EQ(view->transform()->parent(), controller->transform());
    // The players of the transition are on the panel.
    auto* aName =
        view->transform()->Find("Panel/Players/PlayerAName")->gameObject()->GetComponent<Engine::Text>();
    auto* bName =
        view->transform()->Find("Panel/Players/PlayerBName")->gameObject()->GetComponent<Engine::Text>();
    EXPECT_EQ(aName->text(), "Mira");
    EXPECT_EQ(bName->text(), "Oskar");

    ASSERT_TRUE(h.RunUntil([&] { return !holding.IsPending(); }, 2));
    EXPECT_TRUE(holding.IsResolved()) << Failure(holding);
    // Held: the panel covers the screen and shows the players.
    auto* panel = view->transform()->Find("Panel")->gameObject()->rectTransform();
    EXPECT_NEAR(panel->anchoredPosition().y, 0, 0.01);
    EXPECT_TRUE(view->transform()->Find("Panel/Players")->gameObject()->activeSelf());

    // The position is recorded inside the action, because by the end the panel has moved away and
    // the moment of the switch could no longer be checked. A vector also counts the runs.
    std::vector<float> panelAtSwitch;
    Promise<> ended = controller->ContinueTransitionAnimation(
        [&] { panelAtSwitch.push_back(panel->anchoredPosition().y); });
    ASSERT_TRUE(h.RunUntil([&] { return !ended.IsPending(); }, 3));
    EXPECT_TRUE(ended.IsResolved()) << Failure(ended);
    // The switch ran once, while the panel still covered the screen; the panel has left since.
    ASSERT_EQ(panelAtSwitch.size(), 1u);
    EXPECT_NEAR(panelAtSwitch[0], 0, 0.01);
    h.RunFor(0.2);
    // 960 + 240 gives a final y of -1200, against 0 at the switch.
    EXPECT_NEAR(panel->anchoredPosition().y, -(960 + 240), 0.01);

    controller->Cleanup();
    EXPECT_FALSE(controller->gameObject()->activeSelf());
    EXPECT_FALSE(controller->transitionView);
    // DestroyView uses the deferred Destroy, so the child count is read after a tick.
    h.Tick();
    EXPECT_EQ(controller->transform()->childCount(), 0);
    EXPECT_TRUE(failures.empty());
}

INSTANTIATE_TEST_SUITE_P(Features, LoadAnimationTest,
                         ::testing::Values(LoadCase{"Attack", true, "AttackLoadAnimation"},
                                           LoadCase{"Loot", false, "LootLoadAnimation"}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FeatureTransitionControllerTest, APathThatNamesNoTemplateRejectsTheStart) {
    controller->attackAnimationTemplatePath = "Transitions/NoSuchAnimation";
    Promise<> holding = controller->StartLoadAnimation(true, animationParent, Players());
    EXPECT_TRUE(RejectedWith<Engine::KeyNotFoundException>(holding)) << Failure(holding);
    EXPECT_NE(Failure(holding).find("Transitions/NoSuchAnimation"), std::string::npos);
    EXPECT_FALSE(controller->transitionView);
    // The transition manager cleans up after the failure, and nothing is left to continue.
    controller->Cleanup();
    // transitionView is empty here, so the call answers with a rejected promise and the action
    // passed to it is dropped.
    EXPECT_TRUE(
        RejectedWith<Engine::InvalidOperationException>(controller->ContinueTransitionAnimation([] {})));
    h.Tick();
    EXPECT_TRUE(failures.empty());
}

TEST_F(FeatureTransitionControllerTest, ATemplateWithoutALoadAnimationRejectsAndLeavesNothing) {
    TemplateRegistry::Shared().Register(
        "Transitions/Plain", [](Engine::Transform* parent) { return GameObject::CreateUI("Plain", parent); });
    controller->lootAnimationTemplatePath = "Transitions/Plain";
    Promise<> holding = controller->StartLoadAnimation(false, animationParent, Players());
    EXPECT_TRUE(RejectedWith<Engine::InvalidOperationException>(holding)) << Failure(holding);
    // No tick is needed before counting: DestroyImmediate removed the object before the rejection
    // was returned, and it had not yet been moved under the controller.
    EXPECT_EQ(animationParent->childCount(), 0);
    EXPECT_EQ(controller->transform()->childCount(), 0);
}

TEST_F(FeatureTransitionControllerTest, CleanupWhileTheAnimationStillEntersRejectsTheWait) {
    Promise<> holding = controller->StartLoadAnimation(true, animationParent, Players());
    h.Tick();
    // One tick is too short to reach the hold, so Cleanup meets a wait that is still open.
    ASSERT_TRUE(holding.IsPending());
    controller->Cleanup();
    // Rejected as soon as Cleanup deactivates the object, without a tick.
    EXPECT_TRUE(holding.IsRejected());
    h.Tick();
    EXPECT_EQ(controller->transform()->childCount(), 0);
}

TEST_F(FeatureTransitionControllerTest, ANewStartReplacesAnAnimationThatWasNotCleanedUp) {
    controller->StartLoadAnimation(true, animationParent, Players());
    // A Ref rather than a raw pointer, so that it turns empty once the first animation is
    // destroyed.
    Engine::Ref<FeatureTransitionAnimation> first = controller->transitionView;
    Promise<> holding = controller->StartLoadAnimation(false, animationParent, Players());
    h.Tick();
    EXPECT_FALSE(first);
    ASSERT_TRUE(controller->transitionView);
    EXPECT_EQ(controller->transitionView->gameObject()->name(), "LootLoadAnimation");
    EXPECT_EQ(controller->transform()->childCount(), 1);
    EXPECT_TRUE(h.RunUntil([&] { return holding.IsResolved(); }, 2));
}

}  // namespace
}  // namespace Tovu::Transitions
