/*
 * Turns pointer events, the control's own flag and its canvas groups into a tint on the target
 * graphic. The handlers only record whether the pointer is down and inside; currentSelectionState
 * works out the state from that on each call, and RefreshVisual writes the matching colour. The
 * state is not stored, so a change in a canvas group shows at the next RefreshVisual.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace Tovu::Engine {

void Selectable::set_interactable(bool on) {
    interactable_ = on;
    RefreshVisual();
}

bool Selectable::IsInteractable() const {
    return interactable_ && gameObject() && CanvasGroup::Resolve(*gameObject()).interactable;
}

void Selectable::set_targetGraphic(Graphic* graphic) {
    targetGraphic_ = Ref<Graphic>(graphic);
    RefreshVisual();
}

void Selectable::set_transition(Transition t) {
    // RefreshVisual does nothing outside ColorTint, so the last tint would stay on the graphic
    // unless it is reset here.
    if (transition_ == Transition::ColorTint && t != Transition::ColorTint) {
        if (Graphic* g = targetGraphic_.Get()) {
            g->set_tint(Color::White());
        }
    }
    transition_ = t;
    RefreshVisual();
}

void Selectable::set_colors(const ColorBlock& colors) {
    colors_ = colors;
    RefreshVisual();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    // Sliding off a held control ends the pressed look, and sliding back restores it, because the
    // down flag lasts until the pointer is released.
    if (isPointerDown_ && isPointerInside_) {
        return SelectionState::Pressed;
    }
    if (isPointerInside_) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::RefreshVisual() {
    if (transition_ != Transition::ColorTint) {
        return;
    }
    Graphic* g = targetGraphic_.Get();
    if (!g) {
        return;
    }
    Color c = colors_.normalColor;
    if (isActiveAndEnabled()) {
        switch (currentSelectionState()) {
            case SelectionState::Normal:
                c = colors_.normalColor;
                break;
            case SelectionState::Highlighted:
                c = colors_.highlightedColor;
                break;
            case SelectionState::Pressed:
                c = colors_.pressedColor;
                break;
            case SelectionState::Disabled:
                c = colors_.disabledColor;
                break;
        }
    }
    const float m = colors_.colorMultiplier;
    // Alpha is multiplied as well: a multiplier of 2 turns the default disabled alpha of 0.5 into
    // 1, and 0.784 is capped at 1.
    g->set_tint(Color(Clamp01(c.r * m), Clamp01(c.g * m), Clamp01(c.b * m), Clamp01(c.a * m)));
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    isPointerDown_ = true;
    RefreshVisual();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Not tied to IsInteractable, so a control disabled during a press does not stay down.
    isPointerDown_ = false;
    RefreshVisual();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    RefreshVisual();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    RefreshVisual();
}

void Selectable::Awake() {
    // A graphic assigned before waking is kept.
    if (!targetGraphic_.Raw()) {
        targetGraphic_ = Ref<Graphic>(GetComponent<Graphic>());
    }
}

void Selectable::OnEnable() {
    if (UiSystem* ui = UiSystem::Current()) {
        ui->Add(this);
    }
    RefreshVisual();
}

void Selectable::OnDisable() {
    if (UiSystem* ui = UiSystem::Existing()) {
        ui->Remove(this);
    }
    // Clearing both flags keeps a re-enabled control from starting out pressed or highlighted.
    isPointerDown_ = false;
    isPointerInside_ = false;
    RefreshVisual();
}

}  // namespace Tovu::Engine
