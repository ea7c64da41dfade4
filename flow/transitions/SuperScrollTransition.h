#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/animation/AnimationStateData.h"
#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"
#include "engine/async/PromiseTimer.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "flow/transitions/TransitionData.h"

namespace Tovu::Transitions {

// The long scroll of a super attack or super loot: the slot screen leaves downwards, the super screen with
// the charged pet comes in from above and stays `waitTime` seconds, then it leaves in turn and the attack or
// loot screen comes in. The animator drives `rectOffsetRatio` and announces its wait states and its final
// state on the animation-state channel bound to OnAnimationStateComplete; every frame the panel is placed
// from the ratio.
//
// Each phase (ScrollToTransition, then ScrollToAttack or ScrollToLoot) has its own `lifeCyclePromise`, and
// none is left pending: a new phase rejects the promise of the phase it replaces with
// Engine::OperationCanceledException (and stops its super-screen wait); a failed super-screen wait is logged
// and rejects its phase's promise; destroying the component rejects a pending one.
class SuperScrollTransition : public Engine::Behaviour {
public:
    static constexpr const char* kAttack = "attack";
    static constexpr const char* kLoot = "loot";
    static constexpr const char* kWaitState = "scroll_transition_wait";
    static constexpr const char* kWaitStateLooter = "scroll_transition_wait_looter";
    static constexpr const char* kLandTrigger = "land";

    // The slot screen's root.
    Engine::Ref<Engine::RectTransform> slotController;
    Engine::Ref<Engine::RectTransform> attackContainer;
    Engine::Ref<Engine::RectTransform> lootContainer;
    // The super-mode screen scrolled in between the slot and the feature.
    Engine::Ref<Engine::RectTransform> superContainer;
    // The panel that moves; the containers above are below it.
    Engine::Ref<Engine::RectTransform> scrollPanel;
    // The pets' animators on the super screen.
    Engine::Ref<Engine::Animator> attackerAnimator;
    Engine::Ref<Engine::Animator> looterAnimator;
    // The container whose height drives the scroll now, or none.
    Engine::Ref<Engine::RectTransform> currentTransform;
    // The super scroll's own state machine; disabled between transitions.
    Engine::Ref<Engine::Animator> animator;
    std::string triggerSuperEntry = "enter";
    std::string triggerSuperEntryLoot = "enter_looter";
    std::string triggerSuperExit = "exit_to_attack";
    std::string triggerSuperExitLoot = "exit_to_loot";
    // The scroll position as a fraction of the current container's height; animated by the animator.
    float rectOffsetRatio = 0;
    // The promise of the running phase; none before the first.
    std::optional<Engine::Promise<>> lifeCyclePromise;
    // Made when the component wakes; ticked by its own per-frame update only.
    std::unique_ptr<Engine::PromiseTimer> timer;
    // Seconds the super screen stays before the first phase resolves.
    float waitTime = 3;
    // The slot's pet meters (a component implementing Covel::IPetsView); none: the first of the scene, found
    // by type when the scroll starts.
    Engine::Ref<Engine::Behaviour> petsView;

    // First phase: the slot screen away, the super screen in. `transitionData` is not read. Rejected at once
    // when a rectangle or the animator it needs is missing.
    Engine::Promise<> ScrollToTransition(const std::string& screenState,
                                         const TransitionData& transitionData);
    // Second phase: "attack" ScrollToAttack, "loot" ScrollToLoot; any other name an already resolved
    // promise, and nothing moves.
    Engine::Promise<> MoveTo(const std::string& screen);
    Engine::Promise<> ScrollToAttack();
    Engine::Promise<> ScrollToLoot();
    // The state-entered channel of the animator; states of other animators are ignored.
    void OnAnimationStateComplete(const Core::Animations::AnimationStateData& stateData);
    // Places the scroll panel from `rectOffsetRatio` and the current container's height.
    void OnOffsetUpdated();

    // The super screen's pending wait on `timer`, if one runs.
    const std::optional<Engine::Promise<>>& superScreenWait() const { return superScreenWait_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A new pending lifeCyclePromise; the one it replaces, when pending, is rejected as cancelled.
    Engine::Promise<> NewPhase();
    Engine::Promise<> ScrollToFeature(const std::string& trigger, const Engine::Ref<Engine::Animator>& pet,
                                      const Engine::Ref<Engine::RectTransform>& container);
    void StartSuperScreenWait();
    void StopSuperScreenWait();
    void FinishExit();

    std::optional<Engine::Promise<>> superScreenWait_;
};

}  // namespace Tovu::Transitions
