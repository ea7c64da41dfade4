/*
 * Runs the view inside an engine harness with an asset that starts at 1500, and watches the text
 * of a child number and the trigger pending on the animator. Make builds the objects, and the
 * number is only found at Start, so the tests tick once before they rely on it.
 */
#include "core/views/AnimatedDataView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/variables/LongVar.h"
#include "core/views/NumberRunner.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {
namespace {

using Engine::EngineHarness;
using Engine::GameObject;

constexpr float kDt = EngineHarness::kFrame;
// One state and no transitions, so nothing uses up "bump" and IsTriggerSet can still see it after
// later frames.
constexpr const char* kController = R"({
  "parameters": [{"name": "bump", "type": "Trigger"}],
  "layers": [{"states": [{"name": "idle", "loop": true}]}]
})";

class AnimatedDataViewTest : public ::testing::Test {
protected:
    AnimatedDataViewTest() : gold(std::make_shared<Core::LongVar>(std::int64_t{1500})) { h.scene(); }

    // The view with its animator on one object and, unless told otherwise, a running number on a child.
    void Make(bool withNumber = true) {
        // Keeps the view from being enabled until it is fully set up. OnEnable returns without
        // subscribing when data is null, and Start does not subscribe later, so an earlier enable
        // would leave the view deaf to changes.
        Engine::SceneManager::BuildScope build;
        root = GameObject::CreateUI("Gold", nullptr);
        animator = root->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kController));
        view = root->AddComponent<AnimatedDataView>();
        view->data = gold;
        view->updatedTrigger = "bump";
        if (withNumber) {
            GameObject* child = GameObject::CreateUI("Amount", root->transform());
            text = child->AddComponent<Engine::Text>();
            runner = child->AddComponent<NumberRunner>();
        }
    }

    EngineHarness h;
    std::shared_ptr<Core::LongVar> gold;
    GameObject* root = nullptr;
    Engine::Animator* animator = nullptr;
    AnimatedDataView* view = nullptr;
    Engine::Text* text = nullptr;
    NumberRunner* runner = nullptr;
};

TEST_F(AnimatedDataViewTest, FindsItsNumberAndAnimatorAndShowsTheValueAtOnceWhenItStarts) {
    Make();
    EXPECT_EQ(view->animator.Get(), animator);
    EXPECT_EQ(view->numberAnimator, nullptr) << "the number is looked for at Start";
    h.Tick(kDt);
    EXPECT_EQ(view->numberAnimator, static_cast<IAnimateNumber*>(runner));
    EXPECT_EQ(text->text(), "1,500");
    // Start shows the value through Value and does not pass through OnDataRefresh, so no trigger
    // is set.
    EXPECT_FALSE(animator->IsTriggerSet("bump"));
}

TEST_F(AnimatedDataViewTest, EachChangeRunsTheNumberAndSetsTheTrigger) {
    Make();
    h.Tick(kDt);
    gold->SetAndNotify(2500);
    EXPECT_TRUE(animator->IsTriggerSet("bump"));
    // The trigger is set at once, but the text still has the old value: the run only moves on with
    // frames.
    EXPECT_EQ(text->text(), "1,500");
    std::int64_t previous = 1500;
    // For 29 frames the number may never step back and must stay short of 2500; the two frames
    // after the loop have to bring it to the end.
    for (int frame = 1; frame < 30; ++frame) {
        h.Tick(kDt);
        EXPECT_GE(runner->Value(), previous) << "frame " << frame;
        EXPECT_LT(runner->Value(), 2500) << "frame " << frame;
        previous = runner->Value();
    }
    h.RunFrames(2, kDt);
    EXPECT_EQ(text->text(), "2,500");
}

TEST_F(AnimatedDataViewTest, ADisabledViewIgnoresChangesAndAnEnableShowsTheValueAtOnce) {
    Make();
    h.Tick(kDt);
    EXPECT_EQ(gold->Updated.Count(), 1u);
    view->set_enabled(false);
    // The listener count shows that the view really unsubscribed, and does not merely ignore the
    // call.
    EXPECT_EQ(gold->Updated.Count(), 0u);
    gold->SetAndNotify(9000);
    // Leaves time for a run to show in the text, had the change wrongly started one.
    h.RunFor(1.0, kDt);
    EXPECT_EQ(text->text(), "1,500");
    EXPECT_FALSE(animator->IsTriggerSet("bump"));
    view->set_enabled(true);
    EXPECT_EQ(gold->Updated.Count(), 1u);
    // No tick comes between the enable and this check: OnEnable writes the 9000 missed while
    // disabled directly, without a run.
    EXPECT_EQ(text->text(), "9,000");
}

TEST_F(AnimatedDataViewTest, WithoutANumberOnlyTheTriggerIsSet) {
    Make(false);
    h.Tick(kDt);
    EXPECT_EQ(view->numberAnimator, nullptr);
    gold->SetAndNotify(3);
    EXPECT_TRUE(animator->IsTriggerSet("bump"));
    // Confirms that the missing number did not end in an exception reported by the harness.
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(AnimatedDataViewTest, ADestroyedNumberIsLeftAlone) {
    Make();
    h.Tick(kDt);
    // The view's numberAnimator still holds the old pointer after this; Number() has to notice
    // that the object is gone and return null.
    Engine::DestroyImmediate(runner->gameObject());
    gold->SetAndNotify(4);
    // Called directly as well, so both the event path and the public method meet the destroyed
    // number.
    view->OnDataRefresh();
    EXPECT_TRUE(animator->IsTriggerSet("bump"));
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::UI
