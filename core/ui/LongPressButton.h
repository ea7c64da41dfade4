#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace Tovu::UI {

// A button that tells a short press from a press held for `longPressThreshold` seconds, and lets the next
// press end the long-press mode (the slot's spin button: a press spins once, a hold turns auto-spin on, the
// next press turns it off). Each visual state is one trigger of `animator`; setting one resets every other
// trigger first, so only one is ever pending.
//
//   state        event                                   next         trigger      raised
//   any          pointer down while not interactable     unchanged    "disable"    nothing
//   Idle         pointer down                            Pressed      "press"      SpinButtonPressed, OnClick
//   Pressed      held for the threshold, long allowed    LongPressed  "long_press" SpinButtonLongPressed
//   Pressed      pointer up or exit                      Idle         "back"       nothing
//   LongPressed  pointer up or exit                      LongPressed  none         nothing
//   LongPressed  pointer down                            Idle         "back"       ReleasedLongPressed
//   any          Show(true) + 0.1 s                      LongPressed  "auto"       nothing
//   any          Show(false) + 0.1 s                     Idle         "idle"       nothing
// Disabled is reached only through SetState; a pointer down there only records the press. A drag does
// nothing, so dragging off the button is a pointer exit.
//
// It is an engine Button so that code finds and presses it like any other: the press is taken at pointer
// down, so a pointer's click adds nothing, and Press() (a press from code, raising onClick when the button is
// active and interactable) runs a whole tap, pointer down then up. The interactable flag is the Button's own
// (Interactable sets it); the base's colour tint still follows the pointer. Disabling the button kills every
// tween whose target is its object, without completing them. Main thread only.
class LongPressButton : public Engine::Button, public Engine::IDragHandler {
public:
    enum class State { Idle = 0, Pressed = 1, LongPressed = 2, Disabled = 3 };

    static constexpr const char* resetTrigger = "reset";
    static constexpr const char* backUpTrigger = "back";
    static constexpr const char* pressedTrigger = "press";
    static constexpr const char* longPressTrigger = "long_press";
    static constexpr const char* autoTrigger = "auto";
    static constexpr const char* disabledTrigger = "disable";
    static constexpr const char* idleTrigger = "idle";
    // How long Show waits (real seconds) before it applies the look.
    static constexpr float kShowDelay = 0.1f;

    // Seconds a press is held before it becomes a long press.
    float longPressThreshold = 1;
    // Whether long presses are possible at all; set it through AllowLongPress to keep the banner in step.
    bool allowLongPress = false;
    // The invitation to hold the button: fully visible while long presses are allowed, transparent otherwise.
    Engine::Ref<Engine::Graphic> holdForAutoSpinBanner;

    Engine::Event<> SpinButtonLongPressed{Engine::RaisePolicy::Guarded,
                                          "LongPressButton.SpinButtonLongPressed"};
    Engine::Event<> SpinButtonPressed{Engine::RaisePolicy::Guarded, "LongPressButton.SpinButtonPressed"};
    Engine::Event<> ReleasedLongPressed{Engine::RaisePolicy::Guarded, "LongPressButton.ReleasedLongPressed"};
    // Raised on a short press, after SpinButtonPressed.
    Engine::Event<> OnClick{Engine::RaisePolicy::Guarded, "LongPressButton.OnClick"};

    // The pointer is down on the button (cleared by up and by exit, unlike the base's own flag).
    bool isPointerDown = false;
    // Game time (Time::time) of the last pointer down.
    double timePressStarted = 0;
    // Left unset: the animator on the same object, taken when the button wakes.
    Engine::Ref<Engine::Animator> animator;
    State state = State::Idle;

    LongPressButton();

    bool AllowLongPress() const { return allowLongPress; }
    // Stores the flag; the banner keeps its colour and takes alpha 1 when allowed, 0 when not.
    void AllowLongPress(bool allow);
    void Interactable(bool on) { set_interactable(on); }

    // After kShowDelay real seconds: the long-pressed state with the "auto" look when `autoPress`, else
    // Idle with the "idle" look. A button destroyed meanwhile is left alone.
    void Show(bool autoPress);
    // The "back" look without touching the other triggers or the state.
    void ResetState();
    // Pressed sets "press", LongPressed "long_press", Disabled "disable"; Idle sets no trigger.
    void SetState(State next);
    // Resets every trigger of the animator, then sets `trigger`; nothing without an animator controller.
    void SetTrigger(const std::string& trigger);

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void PointerDown();
    void PointerReleased();
    void PressFromCode();
};

}  // namespace Tovu::UI
