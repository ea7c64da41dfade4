/*
 * Sends pointer clicks and clicks from code through one check before raising onClick.
 */
#include "engine/ui/Button.h"

namespace Tovu::Engine {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsActive() || !IsInteractable()) {
        return;
    }
    onClick.Raise();
}

}  // namespace Tovu::Engine
