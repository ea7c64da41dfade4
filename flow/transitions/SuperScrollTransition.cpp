/*
 * Runs a screen change in two phases, each reported by its own promise. ScrollToTransition parks
 * the super screen above the slot and fires an entry trigger; from then on the animator moves the
 * ratio, Update places the panel from it, and state events decide the next step. A wait state
 * starts a timer whose end resolves the first phase, and another state of the same animator leads
 * to FinishExit, which resolves the pending phase and turns the animator off. The second phase
 * needs the animator still enabled, so it has to start before FinishExit has run.
 */
#include "flow/transitions/SuperScrollTransition.h"

#include <exception>
#include <string>
#include <utility>

#include "core/logger/TovuLogger.h"
#include "covel/interfaces/IPetsView.h"
#include "engine/base/Exception.h"
#include "engine/scene/Find.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace Tovu::Transitions {

using Engine::Animator;
using Engine::Promise;
using Engine::RectTransform;
using Engine::Ref;
using Engine::Vec2;

namespace {

// Callers use this inside a try block, so the exception becomes a rejected phase that names the
// missing part.
template <class T>
T* Require(const Ref<T>& ref, const char* what) {
    if (!ref) {
        throw Engine::NullReferenceError(std::string("SuperScrollTransition: no ") + what);
    }
    return ref.Get();
}

// An empty reference is skipped, so FinishExit can also reset a partly wired scene.
void PlaceAtOrigin(const Ref<RectTransform>& rect) {
    if (RectTransform* r = rect.Get()) {
        r->set_anchoredPosition(Vec2(0, 0));
    }
}

// A set reference is final: if its component does not implement the interface the result is null,
// and the scene is not searched.
Covel::IPetsView* FindPets(const Ref<Engine::Behaviour>& petsView) {
    if (petsView) {
        return dynamic_cast<Covel::IPetsView*>(petsView.Get());
    }
    return Engine::FindObjectOfType<Covel::IPetsView>();
}

}  // namespace

void SuperScrollTransition::Awake() {
    if (!timer) {
        timer = std::make_unique<Engine::PromiseTimer>();
    }
}

void SuperScrollTransition::Update() {
    // The tick can end a wait and run promise callbacks, which may destroy this component, so the
    // reference is tested before members are used again.
    Ref<SuperScrollTransition> self(this);
    if (timer) {
        timer->Update(Engine::Time::deltaTime());
    }
    if (self) {
        OnOffsetUpdated();
    }
}

void SuperScrollTransition::OnDestroy() {
    // The wait is stopped first. Its failure handler then finds no current wait and stays silent,
    // and the phase gets the rejection below.
    StopSuperScreenWait();
    if (lifeCyclePromise && lifeCyclePromise->IsPending()) {
        Promise<> phase = *lifeCyclePromise;
        phase.Reject(Engine::OperationCanceledException(
            "SuperScrollTransition: the super scroll was destroyed during a transition"));
    }
}

Promise<> SuperScrollTransition::NewPhase() {
    StopSuperScreenWait();
    // The new promise is in place before the old one is rejected, so callbacks of the old phase
    // already see its successor.
    std::optional<Promise<>> replaced = std::exchange(lifeCyclePromise, Promise<>());
    // Returned from a local copy, because a callback of the rejected promise could replace the
    // member again.
    Promise<> phase = *lifeCyclePromise;
    if (replaced && replaced->IsPending()) {
        replaced->Reject(Engine::OperationCanceledException(
            "SuperScrollTransition: a new phase of the super scroll replaced this one"));
    }
    return phase;
}

Promise<> SuperScrollTransition::ScrollToTransition(const std::string& screenState,
                                                    const TransitionData& /*transitionData*/) {
    currentTransform = slotController;
    Promise<> phase = NewPhase();
    try {
        RectTransform* slot = Require(slotController, "slot screen");
        RectTransform* super = Require(superContainer, "super container");
        Require(scrollPanel, "scroll panel");
        Animator* own = Require(animator, "animator");
        // With a slot height of 960 the super screen starts at y 960 inside the panel. At ratio 1
        // the panel is at -960, and the two offsets cancel out to bring it to the origin.
        super->set_anchoredPosition(Vec2(0, slot->rect().height));
        // FinishExit leaves the animator off, so each entry turns it on again.
        own->set_enabled(true);
        const bool isAttack = screenState == kAttack;
        // Without pet meters the scroll still runs; just their animation is left out.
        if (Covel::IPetsView* pets = FindPets(petsView)) {
            StartRoutine(isAttack ? pets->EnterSuperAttackAnimation() : pets->EnterSuperLootAnimation());
        }
        own->SetTrigger(isAttack ? triggerSuperEntry : triggerSuperEntryLoot);
    } catch (...) {
        if (phase.IsPending()) {
            phase.Reject(std::current_exception());
        }
    }
    return phase;
}

Promise<> SuperScrollTransition::MoveTo(const std::string& screen) {
    if (screen == kAttack) {
        return ScrollToAttack();
    }
    if (screen == kLoot) {
        return ScrollToLoot();
    }
    return Promise<>::Resolved();
}

Promise<> SuperScrollTransition::ScrollToAttack() {
    return ScrollToFeature(triggerSuperExit, attackerAnimator, attackContainer);
}

Promise<> SuperScrollTransition::ScrollToLoot() {
    return ScrollToFeature(triggerSuperExitLoot, looterAnimator, lootContainer);
}

Promise<> SuperScrollTransition::ScrollToFeature(const std::string& trigger, const Ref<Animator>& pet,
                                                 const Ref<RectTransform>& container) {
    // The new phase starts before the checks, so even a call that fails below cancels the phase
    // that was pending.
    Promise<> phase = NewPhase();
    try {
        RectTransform* super = Require(superContainer, "super container");
        RectTransform* feature = Require(container, "feature container");
        Animator* own = Require(animator, "animator");
        // A disabled animator would never play the exit, and the phase would never end.
        if (!own->enabled()) {
            throw Engine::InvalidOperationException(
                "SuperScrollTransition: no super scroll is running to leave the super screen");
        }
        currentTransform = superContainer;
        own->SetTrigger(trigger);
        // A missing pet costs the landing animation and does not stop the exit.
        if (Animator* petAnimator = pet.Get()) {
            petAnimator->SetTrigger(kLandTrigger);
        }
        // The origin moves from the slot to the super screen without a visible jump. Before, the
        // panel at -960 and the super screen at 960 add up to 0; after, both are 0. The feature
        // then waits one super-screen height above.
        rectOffsetRatio = 0;
        super->set_anchoredPosition(Vec2(0, 0));
        feature->gameObject()->SetActive(true);
        feature->set_anchoredPosition(Vec2(0, super->rect().height));
    } catch (...) {
        if (phase.IsPending()) {
            phase.Reject(std::current_exception());
        }
    }
    return phase;
}

void SuperScrollTransition::OnAnimationStateComplete(const Core::Animations::AnimationStateData& stateData) {
    Animator* own = animator.Get();
    // The null test comes first, since an event whose animator is gone would otherwise equal an
    // empty reference here.
    if (own == nullptr || stateData.animator.Get() != own) {
        return;
    }
    if (stateData.stateInfo.IsName(kWaitState) || stateData.stateInfo.IsName(kWaitStateLooter)) {
        // The screen that has just scrolled out is switched off, and the panel offset is measured
        // by the super screen from here on.
        if (RectTransform* current = currentTransform.Get()) {
            current->gameObject()->SetActive(false);
        }
        currentTransform = superContainer;
        StartSuperScreenWait();
        return;
    }
    // Any state name other than the two wait states counts as the end of the exit.
    FinishExit();
}

void SuperScrollTransition::OnOffsetUpdated() {
    RectTransform* current = currentTransform.Get();
    RectTransform* panel = scrollPanel.Get();
    if (current == nullptr || panel == nullptr) {
        return;
    }
    // The panel moves down as the ratio grows: height 960 at ratio 0.5 gives y -480. Its x is
    // kept.
    panel->set_anchoredPosition(
        Vec2(panel->anchoredPosition().x, -(current->rect().height * rectOffsetRatio)));
}

void SuperScrollTransition::StartSuperScreenWait() {
    StopSuperScreenWait();
    // With no pending phase there is nothing for the wait to resolve.
    if (!lifeCyclePromise || !lifeCyclePromise->IsPending()) {
        return;
    }
    Promise<> phase = *lifeCyclePromise;
    if (!timer) {
        Core::Logger::TovuLogger::Error(
            "SuperScrollTransition: the super screen waits before its timer exists");
        phase.Reject(
            Engine::InvalidOperationException("SuperScrollTransition: no timer for the super screen"));
        return;
    }
    Promise<> wait = timer->WaitFor(waitTime);
    superScreenWait_ = wait;
    Ref<SuperScrollTransition> self(this);
    // Whether `wait` is still this component's current wait (a new phase stops the wait it replaces).
    auto current = [self, wait] {
        // The component is tested before its field is read, as it may be destroyed while the wait
        // runs.
        SuperScrollTransition* scroll = self.Get();
        return scroll != nullptr && scroll->superScreenWait_ && *scroll->superScreenWait_ == wait;
    };
    wait.Then(
        [self, current, phase] {
            if (current()) {
                // Cleared before the phase resolves, so callbacks that start the next phase find
                // no wait to stop. The captured promise keeps a late callback from touching a
                // newer phase.
                self->superScreenWait_.reset();
            }
            if (phase.IsPending()) {
                phase.Resolve();
            }
        },
        [self, current, phase](const std::exception_ptr& failure) {
            // A wait ended by StopSuperScreenWait arrives here as no longer current. The code that
            // stopped it deals with the phase, so nothing is logged.
            if (!current()) {
                return;
            }
            self->superScreenWait_.reset();
            Core::Logger::TovuLogger::Error(failure, "SuperScrollTransition: the super screen's wait failed");
            if (phase.IsPending()) {
                phase.Reject(failure);
            }
        });
}

void SuperScrollTransition::StopSuperScreenWait() {
    if (!superScreenWait_) {
        return;
    }
    // The field is emptied before Cancel, because Cancel runs the failure handler, which compares
    // against this field.
    Promise<> wait = *std::exchange(superScreenWait_, std::nullopt);
    if (timer) {
        timer->Cancel(wait);
    }
}

void SuperScrollTransition::FinishExit() {
    StopSuperScreenWait();
    rectOffsetRatio = 0;
    PlaceAtOrigin(attackContainer);
    PlaceAtOrigin(lootContainer);
    PlaceAtOrigin(scrollPanel);
    PlaceAtOrigin(slotController);
    if (Animator* own = animator.Get()) {
        own->set_enabled(false);
    }
    // With no current container Update leaves the panel at the origin.
    currentTransform.Reset();
    if (RectTransform* super = superContainer.Get()) {
        super->gameObject()->SetActive(false);
    }
    if (lifeCyclePromise && lifeCyclePromise->IsPending()) {
        // Resolved last, so callbacks find the scene at rest and can start another scroll.
        Promise<> phase = *lifeCyclePromise;
        phase.Resolve();
    }
}

}  // namespace Tovu::Transitions
