/*
 * Checks how CollectAnimationView starts, moves and settles its promise in each of its modes: no
 * usable target, plain tween, waiting for an animator, particle attractors, and resolving on an
 * event. A test builds an effect under the fixture's canvas, starts it towards a target, then
 * steps time through `h` and looks at the promise, the position and whether the object still
 * lives. Options on the view and on the shared flight record are set before the start. Effects are
 * held through Ref, so that their liveness can still be asked after they are destroyed.
 */
#include "slot/gfx/CollectAnimationView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/AnimationStateNotifier.h"
#include "core/testing/ScopedGlobal.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Destroy.h"
#include "engine/time/Time.h"
#include "slot/gfx/FlyEffectTestSupport.h"
#include "slot/gfx/ParticleAttractorLinear.h"

namespace Tovu::GFX {
namespace {

using Engine::GameObject;
using Engine::Promise;
using Engine::Ref;
using Engine::Vec2;

// "waiting" holds until the trigger "go" moves it to "shown".
constexpr const char* kController = R"({
  "parameters": [{"name": "go", "type": "Trigger"}],
  "layers": [{
    "defaultState": "waiting",
    "states": [
      {"name": "waiting", "loop": true,
       "transitions": [{"to": "shown", "conditions": [{"parameter": "go", "mode": "If"}]}]},
      {"name": "shown", "loop": true}
    ]
  }]
})";

class CollectAnimationViewTest : public Testing::FlyEffectTest {
protected:
    // Linear easing over 0.5 s makes positions predictable: at 0.25 s the effect is half way. The
    // end scale of 0.5 differs from the initial 1, so a test can tell whether scaling ran.
    CollectAnimationViewTest() {
        flight = std::make_shared<AnimationData>();
        flight->duration = 0.5f;
        flight->easeX = Engine::Ease::Linear;
        flight->easeY = Engine::Ease::Linear;
        flight->updateScale = true;
        flight->endScaleValue = 0.5f;
        target = Place("Target", Vec2(150, 400));
    }

    // `extra` runs before the view is added, so the children and components it makes are already
    // on the root by then. The view gets the fixture's own `flight` pointer, not a copy, so a
    // change to that record reaches the effect.
    CollectAnimationView* MakeEffect(Vec2 at, const std::function<void(GameObject*)>& extra = {}) {
        Engine::SceneManager::BuildScope build;
        GameObject* root = GameObject::CreateUI("Effect", canvas->transform());
        root->rectTransform()->set_anchoredPosition(at);
        if (extra) {
            extra(root);
        }
        auto* view = root->AddComponent<CollectAnimationView>();
        view->animData = flight;
        return view;
    }
    // The controller goes in before the notifier, which is attached to a state by name. Only
    // "shown" carries a notifier, so sitting in "waiting" announces nothing.
    static Engine::Animator* AddAnimator(GameObject* object) {
        auto* animator = object->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kController));
        animator->AddStateBehaviour<Core::Animations::AnimationStateNotifier>("shown");
        return animator;
    }
    // A particle system that emits at its own centre, standing still, with an attractor.
    static ParticleAttractorLinear* AddAttractor(GameObject* parent, const std::string& name, float rate) {
        // The rate alone decides whether there is anything to attract: 0 makes no particles, while
        // 30 makes about 75 in 2.5 s.
        GameObject* object = GameObject::CreateUI(name, parent->transform());
        auto* particles = object->AddComponent<Engine::ParticleSystem>();
        particles->emission.rateOverTime = rate;
        particles->shape.enabled = false;
        particles->main.startSpeed = 0;
        return object->AddComponent<ParticleAttractorLinear>();
    }

    std::shared_ptr<AnimationData> flight;
    Engine::RectTransform* target = nullptr;
};

// Crosses both unusable targets with both destroy flags. The promise must be resolved as soon as
// the call returns, without a frame passing, and the effect must stay under the canvas instead of
// moving to the target.
TEST_F(CollectAnimationViewTest, AMissingOrInactiveTargetResolvesAtOnceAndIsDestroyedWhenAsked) {
    Engine::RectTransform* hidden = Place("Hidden", Vec2(0, 200));
    hidden->gameObject()->SetActive(false);
    struct Case {
        const char* name;
        Engine::RectTransform* target;
        bool destroy;
    };
    for (const Case& c : std::vector<Case>{{"none", nullptr, false},
                                           {"none", nullptr, true},
                                           {"inactive", hidden, false},
                                           {"inactive", hidden, true}}) {
        Ref<CollectAnimationView> view(MakeEffect(Vec2(-100, -100)));
        const Promise<> p = view->ExecuteAnimation(c.target, c.destroy);
        EXPECT_TRUE(p.IsResolved()) << c.name;
        EXPECT_EQ(view->transform()->parent(), canvas->transform()) << c.name;
        // Destruction shows only after a frame, so the liveness check has to follow a tick.
        h.Tick();
        EXPECT_EQ(view.IsAlive(), !c.destroy) << c.name << " " << c.destroy;
    }
}

// Runs the same flight with and without destruction at the end, since what may be read afterwards
// differs.
TEST_F(CollectAnimationViewTest, InTweenModeItFliesIntoTheTargetAndScales) {
    for (const bool destroy : {false, true}) {
        Ref<CollectAnimationView> view(MakeEffect(Vec2(-200, -300)));
        const Engine::Vec3 start = view->transform()->position();
        const Promise<> p = view->Animate(destroy, target);
        // The effect becomes a child of the target at once but keeps its place on screen, so only
        // its anchored position changes.
        EXPECT_EQ(view->transform()->parent(), target);
        EXPECT_NEAR(view->transform()->position().x, start.x, 0.01f);
        EXPECT_NEAR(view->transform()->position().y, start.y, 0.01f);
        // Relative to the target the start is -200 - 150 = -350 in x and -300 - 400 = -700 in y,
        // and the flight runs from there to zero.
        EXPECT_NEAR(view->gameObject()->rectTransform()->anchoredPosition().x, -350, 0.01f);

        h.RunFor(0.25);
        const Vec2 halfway = view->gameObject()->rectTransform()->anchoredPosition();
        // Half of -350 is -175 and half of -700 is -350. The speeds are 700 and 1400 units a
        // second, so both tolerances allow about 0.02 s of travel, room for the frame on which the
        // run stops.
        EXPECT_NEAR(halfway.x, -175, 15);
        EXPECT_NEAR(halfway.y, -350, 30);
        EXPECT_LT(view->transform()->localScale().x, 1.f);
        EXPECT_TRUE(p.IsPending());

        // The x move finishes the flight; the effect goes at the end of that frame when asked.
        float landedX = -1;
        // The position is taken inside the callback because with `destroy` set the effect is gone
        // once RunFor returns. The -1 would remain if the callback never ran.
        p.Then([&] { landedX = view->gameObject()->rectTransform()->anchoredPosition().x; });
        h.RunFor(0.3);
        EXPECT_TRUE(p.IsResolved());
        EXPECT_FLOAT_EQ(landedX, 0);
        EXPECT_EQ(view.IsAlive(), !destroy);
        // Only a surviving effect may be read here; it rests exactly on the target at the end
        // scale.
        if (!destroy) {
            EXPECT_EQ(view->gameObject()->rectTransform()->anchoredPosition(), Vec2(0, 0));
            EXPECT_FLOAT_EQ(view->transform()->localScale().x, 0.5f);
        }
    }
}

// Two animators share one controller text, but only the one on the effect's own root may start the
// flight.
TEST_F(CollectAnimationViewTest, WaitingForTheAnimatorItNeitherMovesNorScalesBeforeAStateIsEntered) {
    Engine::Animator* own = nullptr;
    Ref<CollectAnimationView> view(
        MakeEffect(Vec2(-200, -300), [&](GameObject* root) { own = AddAnimator(root); }));
    view->waitForAnimator = true;
    GameObject* other = GameObject::Create("Other", h.scene());
    Engine::Animator* stranger = AddAnimator(other);
    const Promise<> p = view->Animate(false, target);
    // Taken after Animate, because changing the parent has already altered the anchored position.
    const Vec2 before = view->gameObject()->rectTransform()->anchoredPosition();

    // One second is twice the flight's duration, so a flight that did not wait would be over. The
    // other animator then enters "shown", which must not release this effect either.
    h.RunFor(1);
    stranger->SetTrigger("go");
    h.RunFor(0.2);
    EXPECT_EQ(view->gameObject()->rectTransform()->anchoredPosition(), before);
    EXPECT_TRUE(p.IsPending());

    // The flight's 0.5 s count from here: after 0.3 s it is under way, after 0.6 s it has landed.
    own->SetTrigger("go");
    h.RunFor(0.3);
    EXPECT_NE(view->gameObject()->rectTransform()->anchoredPosition(), before);
    h.RunFor(0.3);
    EXPECT_TRUE(p.IsResolved());
    EXPECT_EQ(view->gameObject()->rectTransform()->anchoredPosition(), Vec2(0, 0));
    // The scale is still 1 although the flight asks for 0.5, so in this mode the move runs without
    // the scaling.
    EXPECT_FLOAT_EQ(view->transform()->localScale().x, 1.f);
    EXPECT_TRUE(view.IsAlive());
}

TEST_F(CollectAnimationViewTest, WithAttractorsItResolvesAfterTheTtlInRealTimeEvenWhenNothingArrives) {
    Tovu::Testing::ScopedGlobal<float> fast(&Engine::Time::set_timeScale, 2.f, 1.f);
    // An emission rate of 0 means no particle can arrive, so the time limit is the only thing left
    // to resolve the promise, and no progress is reported.
    Ref<CollectAnimationView> view(
        MakeEffect(Vec2(-200, -300), [](GameObject* root) { AddAttractor(root, "Sparks", 0); }));
    view->attractorParams = std::make_shared<AttractorParams>();
    std::vector<float> progress;
    const Promise<> p = view->Animate(true, target);
    p.Progress([&](float value) { progress.push_back(value); });
    const Vec2 before = view->gameObject()->rectTransform()->anchoredPosition();

    h.RunFor(2.9);
    EXPECT_TRUE(p.IsPending());
    EXPECT_EQ(view->gameObject()->rectTransform()->anchoredPosition(),
              before);  // attractors move nothing else
    h.RunFor(0.2);
    EXPECT_TRUE(p.IsResolved());
    EXPECT_TRUE(progress.empty());
    h.Tick();
    EXPECT_FALSE(view.IsAlive());
}

// Dozens of particles arrive from each system, yet the list holds one 50 per attractor.
TEST_F(CollectAnimationViewTest, EachAttractorReportsProgressFiftyAtMostOnce) {
    // Both systems stand on the target, so every particle they emit is there at once.
    Ref<CollectAnimationView> view(MakeEffect(Vec2(150, 400), [](GameObject* root) {
        AddAttractor(root, "SparksA", 30);
        AddAttractor(root, "SparksB", 30);
    }));
    std::vector<float> progress;
    const Promise<> p = view->Animate(false, target);
    p.Progress([&](float value) { progress.push_back(value); });
    h.RunFor(2.5);
    EXPECT_EQ(progress, (std::vector<float>{50, 50}));
    // Arrivals report progress but do not resolve; that comes with the time limit, passed at 2.5 +
    // 0.6 = 3.1 s.
    EXPECT_TRUE(p.IsPending());
    h.RunFor(0.6);
    EXPECT_TRUE(p.IsResolved());
}

TEST_F(CollectAnimationViewTest, DataThatDisablesAttractorsFliesByTween) {
    // The flag on the data wins over the attractor found on the effect: the promise resolves on
    // the 0.5 s tween and the attractor is never activated.
    flight->disableAttractorParams = true;
    Ref<CollectAnimationView> view(
        MakeEffect(Vec2(-200, -300), [](GameObject* root) { AddAttractor(root, "Sparks", 10); }));
    const Promise<> p = view->Animate(false, target);
    h.RunFor(0.55);
    EXPECT_TRUE(p.IsResolved());
    EXPECT_FALSE(view->GetComponentInChildren<ParticleAttractorLinear>()->activated);
}

TEST_F(CollectAnimationViewTest, ResolvingOnTheEventWaitsForTheEventOfItsId) {
    Ref<CollectAnimationView> view(MakeEffect(Vec2(-200, -300)));
    view->resolveOnEvent = true;
    view->animationEventId = "landed";
    const Promise<> p = view->Animate(false, target);
    // The 0.5 s flight is over by now, so landing alone does not resolve in this mode, and an
    // event with another id changes nothing.
    h.RunFor(0.7);
    EXPECT_TRUE(p.IsPending());
    view->ResolveOnAnimationEvent("other");
    EXPECT_TRUE(p.IsPending());
    // The matching id goes in by the engine's event route: the function name selects the handler
    // and the string parameter carries the id.
    Engine::AnimationEvent event;
    event.functionName = CollectAnimationView::kResolveEventFunction;
    event.stringParameter = "landed";
    EXPECT_TRUE(view->ReceiveAnimationEvent(event));
    EXPECT_TRUE(p.IsResolved());
}

TEST_F(CollectAnimationViewTest, ItsParticlesKeepRunningUnderTheTargetForTheirLifetime) {
    GameObject* trail = nullptr;
    Ref<CollectAnimationView> view(MakeEffect(Vec2(-200, -300), [&](GameObject* root) {
        // The trail is a child of the effect and would be destroyed with it unless it is moved out
        // first.
        trail = GameObject::CreateUI("Trail", root->transform());
        trail->AddComponent<Engine::ParticleSystem>();
    }));
    Ref<GameObject> trailRef(trail);
    view->continueRunningParticlesAfterComplete = true;
    view->particlesAfterReachTargetLifetime = 1;
    const Promise<> p = view->Animate(true, target);
    h.RunFor(0.55);
    ASSERT_TRUE(p.IsResolved());
    h.Tick();
    EXPECT_FALSE(view.IsAlive());
    ASSERT_TRUE(trailRef.IsAlive());
    EXPECT_EQ(trailRef->transform()->parent(), target);
    // The 1 s lifetime counts from the landing at about 0.5 s. This stops near 1.35 s, before the
    // end at 1.5 s, and the next 0.3 s go past it.
    h.RunFor(0.8);
    EXPECT_TRUE(trailRef.IsAlive());
    h.RunFor(0.3);
    EXPECT_FALSE(trailRef.IsAlive());
}

// Destroyed 0.2 s into a 0.5 s flight, the effect must still resolve its promise, so that callers
// waiting on it go on, and must record no failure.
TEST_F(CollectAnimationViewTest, AnEffectDestroyedOnTheWayResolvesItsPromise) {
    Ref<CollectAnimationView> view(MakeEffect(Vec2(-200, -300)));
    const Promise<> p = view->Animate(false, target);
    h.RunFor(0.2);
    Engine::Destroy(view->gameObject());
    h.Tick();
    EXPECT_TRUE(p.IsResolved());
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::GFX
