/*
 * Keeps the on/off value, the alpha of the check mark and the membership in a group in step.
 * Clicks and both public setters end in Set, which may refuse the change for the group's sake,
 * then stores the value, updates the graphic, informs the group and raises the event last.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace Tovu::Engine {

void Toggle::set_isOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* g = group_.Get();
    // A toggle that is not active and enabled skips this check, so it can be turned off even as
    // the last one on.
    if (g && !on && !g->allowSwitchOff() && isActiveAndEnabled()) {
        // The last one on stays on.
        bool anotherOn = false;
        for (Toggle* t : g->ActiveToggles()) {
            anotherOn = anotherOn || t != this;
        }
        if (!anotherOn) {
            return;
        }
    }
    isOn_ = on;
    ShowGraphic();
    if (on && g && isActiveAndEnabled()) {
        // The value is already stored, so listeners of the toggles turned off here see this one
        // on.
        g->NotifyToggleOn(this);
    }
    if (notify) {
        onValueChanged.Raise(isOn_);
    }
}

void Toggle::set_graphic(Graphic* g) {
    graphic_ = Ref<Graphic>(g);
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) {
        Color t = g->tint();
        // Only alpha changes, so the graphic keeps its colour.
        t.a = isOn_ ? 1.f : 0.f;
        g->set_tint(t);
    }
}

void Toggle::set_group(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) {
        old->UnregisterToggle(this);
    }
    group_ = Ref<ToggleGroup>(group);
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) {
            group->NotifyToggleOn(this);
        }
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActive() || !IsInteractable()) {
        return;
    }
    set_isOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        // A toggle enabled while on takes over from whichever was on.
        if (isOn_) {
            g->NotifyToggleOn(this);
        }
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) {
        g->UnregisterToggle(this);
    }
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) {
        g->UnregisterToggle(this);
    }
}

}  // namespace Tovu::Engine
