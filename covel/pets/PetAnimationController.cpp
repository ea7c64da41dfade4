/*
 * Turns a pet's state into animator triggers. SetState is the single entry: it ends the running
 * routine, then either starts the idle loop or sets one trigger. The sorting layer is handled
 * apart, saved on waking and restored by Init.
 */
#include "covel/pets/PetAnimationController.h"

#include "engine/base/Exception.h"
#include "engine/base/Random.h"
#include "engine/fx/SortingGroup.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Covel {

void PetAnimationController::Awake() {
    if (auto* group = gameObject()->GetComponentInChildren<Engine::SortingGroup>(true)) {
        originalSortingLayer = group->sortingLayerName();
    }
}

void PetAnimationController::Init() {
    if (auto* group = gameObject()->GetComponentInChildren<Engine::SortingGroup>(true)) {
        group->set_sortingLayerName(originalSortingLayer);
    }
}

void PetAnimationController::SetState(State newState) {
    state = newState;
    // Without this, setting Idle twice would leave two loops running and double the blinks and
    // breaks.
    StopAllRoutines();
    const char* trigger = nullptr;
    switch (newState) {
        case State::Idle:
            // An inactive controller only records Idle; the loop starts with a SetState call made
            // once it is active.
            if (isActiveAndEnabled()) {
                StartRoutine(IdleLoop());
            }
            return;
        case State::Anticipate:
            trigger = kAnticipate;
            break;
        case State::StartAttack:
            trigger = kStartAttack;
            break;
        case State::TimerOn:
            trigger = kTimerOn;
            break;
        case State::Empty:
            trigger = kEmpty;
            break;
        default:
            throw Engine::ArgumentOutOfRangeException("pet animation state " +
                                                      std::to_string(static_cast<int>(newState)));
    }
    if (Engine::Animator* a = animator.Get()) {
        a->SetTrigger(trigger);
    }
}

Engine::Routine PetAnimationController::IdleLoop() {
    for (;;) {
        if (state != State::Idle) {
            co_await Engine::NextFrame();
            continue;
        }
        Engine::Random& random = Engine::Random::Shared();
        // One draw picks both the movement and its wait: by default 3.5 to 6.5 s before a blink,
        // 10.5 to 13.5 s before a break.
        const bool blink = random.Value() < 0.5f;
        const float interval = blink ? blinkFrequency : breakFrequency;
        co_await Engine::WaitForSeconds(interval + random.Range(-randModifier, randModifier));
        // The public state may have changed during the wait, and an idle trigger must not play in
        // another state.
        if (state != State::Idle) {
            continue;
        }
        if (Engine::Animator* a = animator.Get()) {
            a->SetTrigger(blink ? kBlink : kBreak);
        }
    }
}

}  // namespace Tovu::Covel
