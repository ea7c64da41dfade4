/*
 * Turns pointer events, presses from code and elapsed time into moves of one state, with an
 * animator trigger to show each look and events for listeners. The down, up and exit handlers let
 * the engine base react first, then go through PointerDown and PointerReleased, which a press from
 * code runs back to back. PointerDown stores the time that Update measures a hold against.
 * SetTrigger is the usual route to the animator; ResetState goes around it.
 */
#include "core/ui/LongPressButton.h"

#include "core/animation/AnimatorExtensions.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace Tovu::UI {

LongPressButton::LongPressButton() {
    // This is the base's onClick, not the OnClick declared here. Subscribing during construction
    // puts the tap ahead of handlers added later.
    onClick.Add(this, &LongPressButton::PressFromCode);
}

void LongPressButton::Awake() {
    Button::Awake();
    if (!animator.Raw()) {
        animator = Engine::Ref<Engine::Animator>(GetComponent<Engine::Animator>());
    }
}

void LongPressButton::AllowLongPress(bool allow) {
    allowLongPress = allow;
    if (Engine::Graphic* banner = holdForAutoSpinBanner.Get()) {
        Engine::Color color = banner->color();
        color.a = allow ? 1.f : 0.f;
        banner->set_color(color);
    }
}

void LongPressButton::Show(bool autoPress) {
    const Engine::Ref<LongPressButton> self(this);
    Engine::Tweens::DelayedCall(
        kShowDelay,
        [self, autoPress] {
            LongPressButton* button = self.Get();
            if (button == nullptr) {
                return;
            }
            // The state is written directly because SetState would set "long_press" instead of
            // "auto", and for Idle would set nothing.
            if (autoPress) {
                button->state = State::LongPressed;
                button->SetTrigger(autoTrigger);
            } else {
                button->state = State::Idle;
                button->SetTrigger(idleTrigger);
            }
        },
        true);
}

void LongPressButton::ResetState() {
    if (Engine::Animator* a = animator.Get(); a != nullptr && a->isInitialized()) {
        a->SetTrigger(backUpTrigger);
    }
}

void LongPressButton::SetState(State next) {
    state = next;
    switch (next) {
        case State::Pressed:
            SetTrigger(pressedTrigger);
            break;
        case State::LongPressed:
            SetTrigger(longPressTrigger);
            break;
        case State::Disabled:
            SetTrigger(disabledTrigger);
            break;
        case State::Idle:
            break;
    }
}

void LongPressButton::SetTrigger(const std::string& trigger) {
    Engine::Animator* a = animator.Get();
    if (a == nullptr || !a->isInitialized()) {
        return;
    }
    Core::Animations::AnimatorExtensions::ResetTriggers(a);
    a->SetTrigger(trigger);
}

void LongPressButton::OnPointerDown(Engine::PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    PointerDown();
}

void LongPressButton::OnPointerUp(Engine::PointerEventData& eventData) {
    Selectable::OnPointerUp(eventData);
    PointerReleased();
}

void LongPressButton::OnPointerExit(Engine::PointerEventData& eventData) {
    Selectable::OnPointerExit(eventData);
    PointerReleased();
}

// Left empty so that a pointer's click does not reach the base and raise onClick, which would run
// PressFromCode as a second tap.
void LongPressButton::OnPointerClick(Engine::PointerEventData& /*eventData*/) {}

void LongPressButton::OnDrag(Engine::PointerEventData& /*eventData*/) {}

void LongPressButton::PointerDown() {
    if (!IsInteractable()) {
        // Returning here leaves the press unrecorded, so no hold is timed from it.
        SetTrigger(disabledTrigger);
        return;
    }
    isPointerDown = true;
    timePressStarted = Engine::Time::time();
    switch (state) {
        case State::LongPressed:
            // Handlers still see LongPressed. Afterwards the pointer counts as down, but Update
            // requires Pressed, so holding on starts no new long press.
            ReleasedLongPressed.Raise();
            SetTrigger(backUpTrigger);
            SetState(State::Idle);
            break;
        case State::Idle:
            SetState(State::Pressed);
            SpinButtonPressed.Raise();
            OnClick.Raise();
            break;
        case State::Pressed:
        case State::Disabled:
            break;
    }
}

void LongPressButton::PointerReleased() {
    isPointerDown = false;
    // An up after an exit finds Idle and does nothing, so "back" is set once per press.
    if (state == State::Pressed) {
        SetState(State::Idle);
        SetTrigger(backUpTrigger);
    }
}

void LongPressButton::PressFromCode() {
    PointerDown();
    PointerReleased();
}

void LongPressButton::Update() {
    // Leaving Pressed makes this fire once per hold: pressed at 10.0 with a threshold of 1, it
    // fires on the first frame from 11.0.
    if (allowLongPress && isPointerDown && state == State::Pressed &&
        Engine::Time::time() - timePressStarted >= static_cast<double>(longPressThreshold)) {
        SetState(State::LongPressed);
        SpinButtonLongPressed.Raise();
    }
}

void LongPressButton::OnDisable() {
    Button::OnDisable();
    Engine::Tweens::Kill(Engine::TweenKey(gameObject()));
}

}  // namespace Tovu::UI
