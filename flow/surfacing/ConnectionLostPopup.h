#pragma once

#include "core/popups/PromisePopup.h"

namespace Tovu::Surfacing::Scripts {

// Tells the player the connection to the game server was lost.
class ConnectionLostPopup : public Core::PromisePopup<> {
protected:
    void OnAwake() override {}
    void ClosePopupRequested() override {
        PromisePopup::ClosePopupRequested();
        ResolveLifeCycle();
    }
};

}  // namespace Tovu::Surfacing::Scripts
