/*
 * Fills in the message popup's texts and makes OK act as a close request.
 */
#include "core/popups/MessagePopup.h"

namespace Tovu::UI {

void MessagePopup::OnAwake() {
    BindCloseRequest(btnOK.Get());
}

void MessagePopup::HandlePopupData(const MessagePopupData& data) {
    title->set_text(data.title);
    message->set_text(data.message);
}

}  // namespace Tovu::UI
