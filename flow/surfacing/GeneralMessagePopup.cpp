/*
 * Puts the given text on the label, if there is one, and resolves the promise on a close request.
 */
#include "flow/surfacing/GeneralMessagePopup.h"

namespace Tovu::Surfacing {

void GeneralMessagePopup::ClosePopupRequested() {
    PromisePopup::ClosePopupRequested();
    Resolve();
}

void GeneralMessagePopup::HandlePopupData(const std::string& data) {
    if (Engine::Text* label = text.Get()) {
        label->set_text(data);
    }
}

}  // namespace Tovu::Surfacing
