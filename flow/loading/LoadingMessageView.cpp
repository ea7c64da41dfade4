/*
 * Finds the text widget on its own object when none was assigned, then rewrites it only when the
 * value differs.
 */
#include "flow/loading/LoadingMessageView.h"

namespace Tovu::Loading {

void LoadingMessageView::Awake() {
    if (!uiText) {
        uiText = GetComponent<Engine::Text>();
    }
}

void LoadingMessageView::Update() {
    if (!uiText || !message) {
        return;
    }
    if (uiText->text() != message->value) {
        uiText->set_text(message->value);
    }
}

}  // namespace Tovu::Loading
