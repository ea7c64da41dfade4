#pragma once

#include "core/popups/PromisePopup.h"

namespace Tovu::Surfacing {

// The message about the piggy safe; its texts and pictures are all in the template.
class PiggySafeMessagePopup : public Core::PromisePopup<> {
protected:
    void OnAwake() override {}
    void ClosePopupRequested() override {
        PromisePopup::ClosePopupRequested();
        ResolveLifeCycle();
    }
};

}  // namespace Tovu::Surfacing
