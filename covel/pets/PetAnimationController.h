#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/async/Routine.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Covel {

// The animation states of a pet character. Idle runs a loop of blinks and breaks at loosely random intervals;
// the other states each set their trigger once. Changing the state stops the running loop.
class PetAnimationController : public Engine::Behaviour {
public:
    enum class State { Idle = 0, Anticipate = 1, StartAttack = 2, TimerOn = 3, Empty = 4 };

    static constexpr const char* kBlink = "blink";
    static constexpr const char* kBreak = "break";
    static constexpr const char* kAnticipate = "anticipate";
    static constexpr const char* kStartAttack = "super_attack";
    static constexpr const char* kTimerOn = "timer_on";
    static constexpr const char* kEmpty = "empty";

    // Seconds between idle blinks and between idle breaks, each spread by up to randModifier either way.
    float blinkFrequency = 5.f;
    float breakFrequency = 12.f;
    float randModifier = 1.5f;
    Engine::Ref<Engine::Animator> animator;
    State state = State::Idle;
    // The sorting layer of the first sorting group below the character, read when it wakes; other screens
    // may raise the character, and Init puts it back.
    std::string originalSortingLayer;

    void Init();
    // Throws ArgumentOutOfRangeException for a value outside State.
    void SetState(State newState);

protected:
    void Awake() override;

private:
    Engine::Routine IdleLoop();
};

}  // namespace Tovu::Covel
