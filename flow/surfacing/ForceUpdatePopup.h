#pragma once

#include "core/popups/PromisePopup.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"

namespace Tovu::Surfacing::Scripts {

// A required update: the player cannot close it (the close button and the back key do nothing), so its
// promise never settles. The update button, when the template has one, opens the store address from the
// remote setting "updateUrl" and leaves the popup open.
class ForceUpdatePopup : public Core::PromisePopup<> {
public:
    static constexpr const char* kUpdateUrlKey = "updateUrl";

    Engine::Ref<Engine::Button> updateButton;

protected:
    void OnAwake() override;
    void ClosePopupRequested() override {}
    virtual void OnUpdateButtonClicked();

    // Opens the configured update address as it stands (a missing value opens an empty address).
    static void OpenUpdateAddress();
};

}  // namespace Tovu::Surfacing::Scripts
