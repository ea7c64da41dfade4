/*
 * Drives single reward views through opening, closing, effect switching, scaling out and the
 * flights from a place or from another view. Triggers and start positions are set during the call
 * and are checked before time runs; animator states, positions in flight and promises are checked
 * after the harness has advanced. The flights share one AnimationData with simple numbers, so that
 * expected positions can be worked out by hand.
 */
#include "slot/rewardviews/RewardView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "slot/rewardviews/RewardViewsTestSupport.h"
#include "slot/rewardviews/TextRewardView.h"

namespace Tovu::UI {
namespace {

using Engine::Promise;
using Engine::Ref;
using Engine::Vec2;
using Engine::Vec3;
using Testing::Item;

class RewardViewTest : public Testing::RewardViewsTest {
protected:
    RewardViewTest() {
        // Half a second and linear on both axes, so the share of the way covered equals the share
        // of the time passed; the scale at the far end is 0.5.
        flight = std::make_shared<GFX::AnimationData>();
        flight->duration = 0.5f;
        flight->easeX = Engine::Ease::Linear;
        flight->easeY = Engine::Ease::Linear;
        flight->updateScale = true;
        flight->endScaleValue = 0.5f;
    }
    // The position given here is the view's own place, the one a flight has to bring it back to.
    // The gold item gives the view a reward type, which shows up in its error log.
    RewardView* Make(const char* path, Vec2 at) {
        Engine::SceneManager::BuildScope build;
        RewardView* view = Engine::TemplateRegistry::Shared()
                               .Instantiate(path, canvas->transform())
                               ->GetComponent<RewardView>();
        view->gameObject()->rectTransform()->set_anchoredPosition(at);
        view->Set(Item("gold", 1));
        return view;
    }
    // A bare rect without a view, used only as a point to fly from.
    Engine::RectTransform* Place(Vec2 at) {
        Engine::SceneManager::BuildScope build;
        return Engine::UiFactory::CreateRect("Place", canvas->transform(), Vec2(20, 20), at);
    }

    std::shared_ptr<GFX::AnimationData> flight;
};

// A trigger is set at once but the animator changes state on a later tick, so triggers are checked
// before the tick and states after it.
TEST_F(RewardViewTest, AViewOpensOnceAndCountsAsVisibleUntilItIsDisabled) {
    RewardView* view = Make(RewardViewPaths::Gold, Vec2());
    // A leftover trigger, to show that opening clears it; otherwise both "open" and "close" would
    // be waiting for the animator.
    view->animator->SetTrigger("close");
    view->AnimateCreate(true);
    EXPECT_TRUE(view->Visible());
    EXPECT_TRUE(view->animator->IsTriggerSet("open"));
    EXPECT_FALSE(view->animator->IsTriggerSet("close")) << "the triggers are reset first";
    h.Tick();
    EXPECT_EQ(State(*view), "open");
    // The argument picks the trigger: true sets "open", false sets "open_rays". Here neither is
    // set, as the view already counts as visible.
    view->AnimateCreate(false);
    EXPECT_FALSE(view->animator->IsTriggerSet("open_rays")) << "a visible view does not open again";

    // Disabling ends the visible state, and that is what lets the view open a second time below.
    view->gameObject()->SetActive(false);
    EXPECT_FALSE(view->Visible());
    // With this flag the view opens by itself when it is enabled. The scale setting takes the
    // place of AnimateCreate's argument, so false leads to "open_rays".
    view->animateOnEnable = true;
    view->set_UseScaleAnimation(false);
    view->gameObject()->SetActive(true);
    EXPECT_TRUE(view->Visible());
    EXPECT_TRUE(view->animator->IsTriggerSet("open_rays"));

    view->AnimateClose();
    EXPECT_TRUE(view->animator->IsTriggerSet("close"));
    EXPECT_FALSE(view->animator->IsTriggerSet("open_rays"));
    h.RunFor(0.5);
    EXPECT_EQ(State(*view), "closed");

    // Without an animator nothing opens.
    RewardView* pack = Make(RewardViewPaths::CardPackLarge, Vec2());
    // The card pack templates have no animator, so both calls must pass without a failure and
    // leave the view not visible.
    ASSERT_FALSE(pack->animator);
    pack->AnimateCreate(true);
    pack->AnimateClose();
    EXPECT_FALSE(pack->Visible());
    EXPECT_TRUE(failures.empty());
}

TEST_F(RewardViewTest, EffectFlagsSwitchTheEffectsOnlyWhenTheyMatchInLength) {
    RewardView* view = Make(RewardViewPaths::Gold, Vec2());
    ASSERT_EQ(view->effects.size(), 3u);
    const auto on = [&] {
        std::vector<bool> flags;
        for (const auto& effect : view->effects) {
            flags.push_back(effect->gameObject()->activeSelf());
        }
        return flags;
    };
    view->ToggleEffects({true, false, true});
    EXPECT_EQ(on(), (std::vector<bool>{true, false, true}));
    view->ToggleEffects({false, true});
    EXPECT_EQ(on(), (std::vector<bool>{true, false, true})) << "two flags for three effects change nothing";
    // The flags are stored even when their number keeps them from being applied.
    EXPECT_EQ(view->activeEffects, (std::vector<bool>{false, true}));
    view->HideEffects();
    EXPECT_EQ(on(), (std::vector<bool>{false, false, false}));

    // Destroyed immediately, so the second of three effects is already dead when the loop reaches
    // it. The failure is logged with the reward type instead of being thrown at the caller.
    Engine::DestroyImmediate(view->effects[1]->gameObject());
    view->ToggleEffects({true, true, true});
    EXPECT_TRUE(Logged(Engine::LogType::Error, "In gold"));
    EXPECT_TRUE(view->effects[0]->gameObject()->activeSelf()) << "those before the failure are switched";
}

TEST_F(RewardViewTest, ScaleOutShrinksTheViewToNothingOverItsTime) {
    RewardView* view = Make(RewardViewPaths::Gold, Vec2());
    // With 0.4 s, the check at 0.2 s falls inside the shrinking and the one at 0.45 s after its
    // end, where the scale has to be exactly zero.
    view->scaleOutTime = 0.4f;
    view->ScaleOut();
    h.RunFor(0.2);
    EXPECT_GT(view->transform()->localScale().x, 0.f);
    EXPECT_LT(view->transform()->localScale().x, 1.f);
    h.RunFor(0.25);
    EXPECT_FLOAT_EQ(view->transform()->localScale().x, 0.f);
}

// From a location the view starts where the location is, at the end scale, and flies back to its place and
// scale; it opens with scale as it leaves and with rays when it lands.
TEST_F(RewardViewTest, FromALocationTheViewFliesBackToItsPlace) {
    RewardView* view = Make(RewardViewPaths::Gold, Vec2(100, 50));
    Engine::RectTransform* location = Place(Vec2(-200, -300));
    const Promise<> landed = view->AnimateFromLocation(location, flight);
    // No tick has run yet: the view is already visible, has its trigger set and stands at the
    // location, so it is not drawn at its own place first.
    EXPECT_TRUE(view->Visible());
    EXPECT_TRUE(view->animator->IsTriggerSet("open"));
    EXPECT_NEAR(view->transform()->position().x, location->position().x, 0.01f);
    EXPECT_NEAR(view->transform()->position().y, location->position().y, 0.01f);
    h.Tick();
    // The tolerance leaves room for the first frame, which may already have moved the scale from
    // 0.5 towards 1.
    EXPECT_NEAR(view->transform()->localScale().x, 0.5f, 0.05f);

    h.RunFor(0.25);
    const Vec2 halfway = view->gameObject()->rectTransform()->anchoredPosition();
    // The flight goes from x = -200 to 100, so half of its 0.5 s puts the view near -50; the
    // bounds leave 100 units on either side for frame steps.
    EXPECT_GT(halfway.x, -150.f);
    EXPECT_LT(halfway.x, 50.f);
    EXPECT_TRUE(landed.IsPending());
    ASSERT_TRUE(h.RunUntil([&] { return landed.IsResolved(); }, 0.5));
    EXPECT_NEAR(view->gameObject()->rectTransform()->anchoredPosition().x, 100, 0.01f);
    EXPECT_NEAR(view->gameObject()->rectTransform()->anchoredPosition().y, 50, 0.01f);
    EXPECT_NEAR(view->transform()->localScale().x, 1, 0.01f);
    EXPECT_TRUE(view->animator->IsTriggerSet("open_rays"));
    h.Tick();
    EXPECT_EQ(State(*view), "open_rays");
    EXPECT_TRUE(failures.empty());
}

// Another view is taken under this one, flies into its centre shrinking to the end scale, and is destroyed
// when it lands; without fly data the view's own debugAnimationData is used.
TEST_F(RewardViewTest, AnotherViewFliesIntoThisOneAndIsDestroyedOnLanding) {
    RewardView* view = Make(RewardViewPaths::Gold, Vec2(100, 50));
    // Needed because the flight below is started with null data and falls back to this field.
    view->debugAnimationData = flight;
    RewardView* other = Make(RewardViewPaths::Gold, Vec2(-150, 300));
    // The raw pointer dangles once the view has landed; only the ref can be asked afterwards.
    const Ref<RewardView> otherRef(other);
    const Vec3 start = other->transform()->position();
    const Promise<> landed = view->AnimateFromAnotherRewardView(other, nullptr);
    EXPECT_EQ(other->transform()->parent(), view->transform());
    EXPECT_NEAR(other->transform()->position().x, start.x, 0.01f) << "it stays where it is on screen";
    // The receiving view opens on landing, not when the other one sets off.
    EXPECT_FALSE(view->Visible());

    // Read after the change of parent, so it is measured from the receiving view and the flight's
    // goal is zero. After 0.4 of 0.5 s about a fifth of the way is left, which the bound of 0.3
    // covers with some slack.
    const Vec2 away = other->gameObject()->rectTransform()->anchoredPosition();
    h.RunFor(0.4);
    EXPECT_TRUE(landed.IsPending());
    const Vec2 near = other->gameObject()->rectTransform()->anchoredPosition();
    EXPECT_LT(std::abs(near.x), std::abs(away.x) * 0.3f) << "on its way to the centre";
    EXPECT_LT(other->transform()->localScale().x, 0.7f);
    ASSERT_TRUE(h.RunUntil([&] { return landed.IsResolved(); }, 0.3));
    EXPECT_TRUE(view->Visible());
    EXPECT_TRUE(view->animator->IsTriggerSet("open_rays"));
    EXPECT_FALSE(otherRef.IsAlive()) << "destroyed at the end of the frame it landed in";
    EXPECT_TRUE(failures.empty());
}

// Whoever waits for a flight must be released even if the view is gone, or the wait would never
// end.
TEST_F(RewardViewTest, AFlightCutShortByTheViewsEndStillSettlesAndNoDataIsAnInstantMove) {
    RewardView* view = Make(RewardViewPaths::Gold, Vec2(100, 50));
    const Promise<> cut = view->AnimateFromLocation(Place(Vec2(0, -300)), flight);
    h.RunFor(0.1);
    // Destruction takes effect at the end of a frame, hence the tick before the promise is
    // checked.
    Engine::Destroy(view->gameObject());
    h.Tick();
    EXPECT_TRUE(cut.IsResolved());

    RewardView* bare = Make(RewardViewPaths::Gold, Vec2(100, 50));
    // Cleared so that the null argument has nothing to fall back to; the move then takes no time
    // and the view ends at its own x of 100.
    bare->debugAnimationData = nullptr;
    const Promise<> instant = bare->AnimateFromLocation(Place(Vec2(0, -300)), nullptr);
    h.Tick();
    EXPECT_TRUE(instant.IsResolved());
    EXPECT_NEAR(bare->gameObject()->rectTransform()->anchoredPosition().x, 100, 0.01f);
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::UI
