#pragma once

#include <memory>

#include "core/popups/PromisePopup.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "server/models/UserModel.h"

namespace Tovu::Surfacing {

// The message after the player has finished every covel. The brag button shares the after-party brag and
// leaves the popup open (it can be used again); the ok button and the close request close it.
class AfterPartyPopup : public Core::PromisePopup<> {
public:
    Engine::Ref<Engine::Button> bragButton;
    Engine::Ref<Engine::Button> okButton;
    std::shared_ptr<User::UserModel> userModel;

    void HandleBrag();

protected:
    void OnAwake() override;
    void ClosePopupRequested() override;
};

}  // namespace Tovu::Surfacing
