/*
 * Flips a flag asset on a click and shows its state as a sprite; pointer clicks and calls from
 * code both go through Press, and Refresh picks the sprite from the flag.
 */
#include "core/views/ToggleView.h"

namespace Tovu::UI {

void ToggleView::Awake() {
    Selectable::Awake();
    set_targetGraphic(GetComponent<Engine::Image>());
}

void ToggleView::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void ToggleView::OnPointerClick(Engine::PointerEventData&) {
    Press();
}

void ToggleView::Press() {
    if (!IsActive() || !IsInteractable() || !data) {
        return;
    }
    data->SetAndNotify(!data->value);
    // Follows the flip because Refresh reads the flag's new value.
    Refresh();
    if (autoSave) {
        data->Save();
    }
}

void ToggleView::Refresh() {
    // A target graphic that is missing or is not an image gives null here and is left untouched.
    auto* image = dynamic_cast<Engine::Image*>(targetGraphic());
    if (image == nullptr || !data) {
        return;
    }
    image->set_sprite(data->value ? spriteOn : spriteOff);
}

}  // namespace Tovu::UI
