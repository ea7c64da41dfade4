/*
 * Drives the effect with a small animator whose second state announces itself after 0.5 s, while
 * listeners record what reaches the spin bar. The tests tell apart the two clocks involved: the
 * promise follows the animator, the balance update follows the 3 s delay. They also cover an
 * unrelated animator, a replayed state and an early destruction.
 */
#include "slot/gfx/SpinsAnimatedView.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/AnimationStateNotifier.h"
#include "engine/anim/AnimatorController.h"
#include "engine/time/Time.h"
#include "slot/gfx/FlyEffectTestSupport.h"

namespace Tovu::GFX {
namespace {

using Engine::GameObject;
using Engine::Promise;
using Engine::Ref;

// "intro" plays for 0.5 s, then "done", which announces its entry.
constexpr const char* kController = R"({
  "layers": [{
    "defaultState": "intro",
    "states": [
      {"name": "intro", "length": 0.5, "transitions": [{"to": "done", "exitTime": 1}]},
      {"name": "done", "loop": true}
    ]
  }]
})";

// Owns the config and the event channel outside the effect, so both outlive it and the recorded
// lists can be checked after it has gone.
class SpinsAnimatedViewTest : public Testing::FlyEffectTest {
protected:
    SpinsAnimatedViewTest() {
        spins = std::make_shared<User::SpinConfig>();
        channel = std::make_shared<Core::Events::GameEventArg>();
        channel->RegisterListener([this](const std::any& arg) {
            // An event raised without a payload is kept as "null", so it still shows up in the
            // comparison.
            raised.push_back(arg.has_value() ? std::any_cast<std::string>(arg) : "null");
        });
        spins->Updated.Add(
            [this](const User::SpinData&) { notifiedAt.push_back(Engine::Time::unscaledTime()); });
    }

    static Engine::Animator* AddAnimator(GameObject* object) {
        auto* animator = object->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kController));
        // The notifier sits on "done" alone, so entering "intro" is not announced and the promise
        // has to wait for the 0.5 s transition.
        animator->AddStateBehaviour<Core::Animations::AnimationStateNotifier>("done");
        return animator;
    }
    SpinsAnimatedView* MakeEffect() {
        Engine::SceneManager::BuildScope build;
        GameObject* root = GameObject::CreateUI("Spins", canvas->transform());
        auto* view = root->AddComponent<SpinsAnimatedView>();
        view->animator = AddAnimator(root);
        view->spinConfig = spins;
        view->extraSpinsEvent = channel;
        view->gfxData.extraData = std::string("+5");
        return view;
    }

    std::shared_ptr<User::SpinConfig> spins;
    std::shared_ptr<Core::Events::GameEventArg> channel;
    std::vector<std::string> raised;
    std::vector<double> notifiedAt;
};

TEST_F(SpinsAnimatedViewTest,
       TheExtraSpinsEventRisesOnlyAboveTheMaximumAndTheBalanceIsAlwaysNotifiedAfterThreeSeconds) {
    struct Case {
        int balance;
        int maxBalance;
        bool raises;
    };
    // The middle row pins the strict comparison: a balance of 20 with a maximum of 20 is full but
    // not extra, so nothing is raised.
    for (const Case& c : std::vector<Case>{{25, 20, true}, {20, 20, false}, {12, 20, false}}) {
        raised.clear();
        notifiedAt.clear();
        spins->value.balance = c.balance;
        spins->value.maxBalance = c.maxBalance;
        // A Ref can still be asked IsAlive after the effect has destroyed itself.
        Ref<SpinsAnimatedView> view(MakeEffect());
        const double started = Engine::Time::unscaledTime();
        const Promise<> p = view->Animate(true);
        // The effect is long gone (its animator ended after 0.5 s) when the bar is brought up to date.
        h.RunFor(1);
        EXPECT_TRUE(p.IsResolved()) << c.balance;
        EXPECT_FALSE(view.IsAlive()) << c.balance;
        // Brings the total to 2.9 s, just short of the 3 s delay, so nothing may have arrived yet.
        h.RunFor(1.9);
        EXPECT_TRUE(notifiedAt.empty()) << c.balance;
        EXPECT_TRUE(raised.empty()) << c.balance;
        // At about 3.1 s the delayed call has run, exactly once.
        h.RunFor(0.2);
        ASSERT_EQ(notifiedAt.size(), 1u) << c.balance;
        EXPECT_NEAR(notifiedAt[0] - started, 3.0, 0.05) << c.balance;
        EXPECT_EQ(raised, c.raises ? std::vector<std::string>{"+5"} : std::vector<std::string>{})
            << c.balance;
    }
}

TEST_F(SpinsAnimatedViewTest, ItResolvesWhenItsOwnAnimatorEntersAStateAndStaysWhenNotAskedToGo) {
    Ref<SpinsAnimatedView> view(MakeEffect());
    GameObject* other = GameObject::Create("Other", h.scene());
    Engine::Animator* stranger = AddAnimator(other);
    // At speed 4 the 0.5 s intro takes 0.125 s, so the stranger has announced "done" before the
    // first check at 0.3 s.
    stranger->set_speed(4);  // reaches its announcing state well before the effect's own
    const Promise<> p = view->ExecuteAnimation(nullptr, false);
    EXPECT_FALSE(view->destroyOnComplete);
    h.RunFor(0.3);
    EXPECT_TRUE(p.IsPending());
    // At 0.6 s in total the effect's own 0.5 s intro is over.
    h.RunFor(0.3);
    EXPECT_TRUE(p.IsResolved());
    h.RunFor(0.5);
    EXPECT_TRUE(view.IsAlive());
    // Later entries are not heard any more.
    view->animator->Play("intro");
    // Long enough for the 0.5 s intro to end and "done" to be announced a second time.
    h.RunFor(1);
    EXPECT_TRUE(failures.empty());
}

TEST_F(SpinsAnimatedViewTest, AnEffectDestroyedBeforeItsAnimatorEndsResolves) {
    Ref<SpinsAnimatedView> view(MakeEffect());
    const Promise<> p = view->Animate(false);
    h.Tick();
    // DestroyImmediate runs OnDestroy within the call, so the promise is checked without another
    // tick.
    Engine::DestroyImmediate(view->gameObject());
    EXPECT_TRUE(p.IsResolved());
}

}  // namespace
}  // namespace Tovu::GFX
