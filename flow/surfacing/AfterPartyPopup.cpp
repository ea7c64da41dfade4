#include "flow/surfacing/AfterPartyPopup.h"

#include <string>

#include "core/services/ServiceLocator.h"
#include "social/interfaces/IBragService.h"

namespace Tovu::Surfacing {

void AfterPartyPopup::OnAwake() {
    if (Engine::Button* brag = bragButton.Get()) {
        brag->onClick.Add([self = Engine::Ref<AfterPartyPopup>(this)] {
            if (AfterPartyPopup* popup = self.Get()) {
                popup->HandleBrag();
            }
        });
    }
    BindCloseRequest(okButton.Get());
}

void AfterPartyPopup::HandleBrag() {
    const std::string name = userModel ? userModel->GetUserName() : std::string();
    // Looked up on each use, so a brag service registered after the popup woke is still found. A failure of
    // the share goes to the unhandled-rejection report.
    if (const auto brag = Services::ServiceLocator::GetS<Services::IBragService>()) {
        brag->BragAfterParty(name).Done();
    }
}

void AfterPartyPopup::ClosePopupRequested() {
    PromisePopup::ClosePopupRequested();
    ResolveLifeCycle();
}

}  // namespace Tovu::Surfacing
