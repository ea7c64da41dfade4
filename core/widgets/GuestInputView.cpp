/*
 * Copies the shared display name into the input field on enable, replacing typed text; a missing
 * name variable throws.
 */
#include "core/widgets/GuestInputView.h"

#include "engine/base/Exception.h"

namespace Tovu::Core::UI {

void GuestInputView::OnEnable() {
    if (!displayName) {
        throw Engine::NullReferenceError("GuestInputView on '" + gameObject()->name() +
                                         "' has no display name");
    }
    inputField->set_text(displayName->value);
}

}  // namespace Tovu::Core::UI
