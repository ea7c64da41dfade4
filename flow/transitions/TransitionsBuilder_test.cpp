/*
 * Builds the transition objects on the fixture's canvas and checks the state they start in:
 * parentage, sizes, which objects are inactive, and the references components hold to each other.
 * Two tests go through Build() and compare the parts it returns with the fields of the built
 * components. The third registers the load animation templates and instantiates both by path. No
 * transition is played, so a wrong reference shows up here as a failed comparison rather than as a
 * broken animation.
 */
#include "flow/transitions/TransitionsBuilder.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "flow/transitions/FeatureTransitionAnimation.h"
#include "flow/transitions/PlayerVsPlayerView.h"
#include "flow/transitions/TransitionsTestSupport.h"

namespace Tovu::Transitions {
namespace {

using Engine::GameObject;
using Engine::Vec2;

class TransitionsBuilderTest : public Testing::TransitionsTest {
protected:
    // The build scope lives until the result has been made, so the whole hierarchy is assembled
    // inside it and the scope is closed before a test ticks the harness.
    ScreenTransitions Build() {
        Engine::SceneManager::BuildScope build;
        return BuildScreenTransitions(canvas->transform());
    }
};

TEST_F(TransitionsBuilderTest, NestsTheScrollInsideTheSuperScrollAndWiresBoth) {
    ScreenTransitions t = Build();
    // One tick runs before the checks, so an exception thrown in an engine callback by then is
    // already in `failures` when the last line reads it.
    h.Tick();
    const SuperScrollParts& super = t.superScroll;
    const ScrollTransitionParts& scroll = t.scroll;
    EXPECT_EQ(super.panel->parent(), canvas->transform());
    EXPECT_EQ(scroll.panel->parent(), super.panel);
    // Index 0 puts the scroll ahead of the three containers checked below, which share its parent.
    EXPECT_EQ(scroll.panel->GetSiblingIndex(), 0);
    for (const Engine::RectTransform* child : {scroll.slotRoot, scroll.band, scroll.buildContainer}) {
        EXPECT_EQ(child->parent(), scroll.panel);
    }
    for (const Engine::RectTransform* child :
         {super.superContainer, super.attackContainer, super.lootContainer}) {
        EXPECT_EQ(child->parent(), super.panel);
        EXPECT_FALSE(child->gameObject()->activeSelf()) << child->gameObject()->name();
        EXPECT_EQ(child->rect().size(), Vec2(540, 960));
    }
    EXPECT_EQ(scroll.slotRoot->rect().size(), Vec2(540, 960));
    EXPECT_FALSE(scroll.band->gameObject()->activeSelf());
    EXPECT_TRUE(scroll.slotRoot->gameObject()->activeSelf());

    EXPECT_EQ(scroll.scroll->ScrollPanel.Get(), scroll.panel);
    EXPECT_EQ(scroll.scroll->slotController.Get(), scroll.slotRoot);
    EXPECT_EQ(scroll.scroll->buildContainer.Get(), scroll.buildContainer);
    EXPECT_EQ(scroll.scroll->transitionContainer.Get(), scroll.band);
    // ASSERT stops the test here, because the next line dereferences the pointer.
    ASSERT_TRUE(scroll.scroll->animationData);
    EXPECT_GT(scroll.scroll->animationData->ScrollAnimationDuration, 0);

    SuperScrollTransition* s = super.superScroll;
    // The super scroll shares the inner scroll's slot root, but its own scrollPanel is the outer
    // panel.
    EXPECT_EQ(s->slotController.Get(), scroll.slotRoot);
    EXPECT_EQ(s->scrollPanel.Get(), super.panel);
    EXPECT_EQ(s->superContainer.Get(), super.superContainer);
    EXPECT_EQ(s->attackerAnimator.Get(), super.attackerAnimator);
    EXPECT_EQ(s->looterAnimator.Get(), super.looterAnimator);
    ASSERT_TRUE(s->animator);
    EXPECT_FALSE(s->animator->enabled());
    ASSERT_TRUE(s->timer);
    EXPECT_TRUE(failures.empty());
}

TEST_F(TransitionsBuilderTest, TheFeatureTransitionSortsOverTheScreensAndWaitsInactive) {
    ScreenTransitions t = Build();
    FeatureTransitionController* controller = t.featureTransition;
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->gameObject()->activeSelf());
    EXPECT_EQ(controller->transform()->parent(), canvas->transform());
    auto* own = controller->gameObject()->GetComponent<Engine::Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->overrideSorting());
    // The fixture sets the sorting layers to Default, Effects and Dialogs, so this name exists
    // during the test.
    EXPECT_EQ(own->sortingLayerName(), "Effects");
    EXPECT_EQ(own->sortingOrder(), 50);
    EXPECT_EQ(controller->attackAnimationTemplatePath, TransitionPaths::AttackLoadAnimation);
    EXPECT_EQ(controller->lootAnimationTemplatePath, TransitionPaths::LootLoadAnimation);
}

TEST_F(TransitionsBuilderTest, TheLoadAnimationTemplatesHoldAndEndOnTheirNamedStates) {
    // Registration comes first because Instantiate looks the templates up by path.
    RegisterTransitionTemplates();
    for (const char* path : {TransitionPaths::AttackLoadAnimation, TransitionPaths::LootLoadAnimation}) {
        GameObject* root = Engine::TemplateRegistry::Shared().Instantiate(path, canvas->transform());
        ASSERT_NE(root, nullptr) << path;
        auto* animation = root->GetComponent<FeatureTransitionAnimation>();
        ASSERT_NE(animation, nullptr) << path;
        EXPECT_EQ(animation->animator.Get(), root->GetComponent<Engine::Animator>());
        EXPECT_EQ(animation->holdState, LoadAnimationNames::HoldState);
        EXPECT_EQ(animation->endState, LoadAnimationNames::EndState);
        EXPECT_EQ(animation->continueTrigger, LoadAnimationNames::ContinueTrigger);
        // The lookup has to reach inactive objects, since the players' view is expected to start
        // inactive.
        auto* players = root->GetComponentInChildren<PlayerVsPlayerView>(true);
        ASSERT_NE(players, nullptr);
        EXPECT_FALSE(players->gameObject()->activeSelf());
        EXPECT_TRUE(players->playerA && players->playerB && players->playerAName && players->playerBName);
        EXPECT_EQ(root->rectTransform()->rect().size(), Vec2(540, 960));
    }
}

}  // namespace
}  // namespace Tovu::Transitions
