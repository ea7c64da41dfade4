/*
 * Routes a click on the update button through the virtual OnUpdateButtonClicked to the opening of
 * the configured address.
 */
#include "flow/surfacing/ForceUpdatePopup.h"

#include <string>

#include "core/services/ServiceLocator.h"
#include "engine/device/Application.h"
#include "server/config/IConfigService.h"

namespace Tovu::Surfacing::Scripts {

void ForceUpdatePopup::OnAwake() {
    if (Engine::Button* button = updateButton.Get()) {
        // The handler captures a Ref and checks it at each click, so it does not rely on the popup
        // still being there.
        button->onClick.Add([self = Engine::Ref<ForceUpdatePopup>(this)] {
            if (ForceUpdatePopup* popup = self.Get()) {
                popup->OnUpdateButtonClicked();
            }
        });
    }
}

void ForceUpdatePopup::OnUpdateButtonClicked() {
    OpenUpdateAddress();
}

void ForceUpdatePopup::OpenUpdateAddress() {
    std::string url;
    // Read at each click, so a value changed while the popup is open takes effect; without a
    // config service url stays empty.
    if (const auto config = Services::ServiceLocator::GetS<Services::IConfigService>()) {
        url = config->GetStringValue(kUpdateUrlKey);
    }
    Engine::Application::OpenURL(url);
}

}  // namespace Tovu::Surfacing::Scripts
