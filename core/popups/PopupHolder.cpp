/*
 * Keeps the tint's sibling index in step with the popup stack, so the tint draws directly below
 * the top popup.
 */
#include "core/popups/PopupHolder.h"

#include <algorithm>

namespace Tovu::Core::UI {

void PopupHolder::Show() {
    if (Engine::GameObject* m = mask.Get()) {
        m->SetActive(true);
    }
    IncreaseTintPosition();
}

void PopupHolder::IncreaseTintPosition() {
    // Show from -1 gives 0: tint 0, popup A 1. A second Show gives 1: A 0, tint 1, popup B 2.
    tintPosition = tintPosition < 0 ? 0 : tintPosition + 1;
    PlaceMask();
}

void PopupHolder::DecreaseTintPosition() {
    tintPosition = std::max(0, tintPosition - 1);
    PlaceMask();
}

void PopupHolder::Hide() {
    if (Engine::GameObject* m = mask.Get()) {
        m->SetActive(false);
    }
    tintPosition = -1;
}

bool PopupHolder::IsTintVisible() const {
    const Engine::GameObject* m = mask.Get();
    return m != nullptr && m->activeSelf();
}

void PopupHolder::PlaceMask() {
    if (Engine::GameObject* m = mask.Get()) {
        m->transform()->SetSiblingIndex(tintPosition);
    }
}

}  // namespace Tovu::Core::UI
