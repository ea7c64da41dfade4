#pragma once

#include "core/popups/PromisePopup.h"

namespace Tovu::Covel {

// Tells the player that the chosen player is protected from attacks. Its only button closes it; the attack
// screen then decides what comes next.
class TargetProtectedPopup : public Core::PromisePopup<> {
protected:
    void OnAwake() override {}
    void ClosePopupRequested() override;
};

}  // namespace Tovu::Covel
