#pragma once

#include "flow/surfacing/ForceUpdatePopup.h"

namespace Tovu::Surfacing::Scripts {

// A suggested update: the player may close it, and the update button opens the update address and closes it.
class SoftUpdatePopup : public ForceUpdatePopup {
protected:
    void ClosePopupRequested() override { ResolveLifeCycle(); }
    void OnUpdateButtonClicked() override {
        OpenUpdateAddress();
        ResolveLifeCycle();
    }
};

}  // namespace Tovu::Surfacing::Scripts
