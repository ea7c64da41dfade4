#pragma once

#include "core/popups/PromisePopup.h"

namespace Tovu::UI {

// The general error popup, opened through the plain show for every failure that is not a lost connection.
// Its close button (or the back key) resolves it at once, with no close animation; closing it lets the error
// handling go on.
class ErrorPopupController : public Core::PromisePopup<> {
protected:
    void OnAwake() override {}
    void ClosePopupRequested() override { ResolveLifeCycle(); }
};

}  // namespace Tovu::UI
