#pragma once

#include <cstddef>

#include "core/popups/PromisePopup.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "server/auth/LoginMethod.h"

namespace Tovu::Social {

// Asks a player who chose to play as a guest whether to connect with Facebook instead. Opened without data
// (null); answers Facebook or Guest. It has no close handling: the player leaves it only through one of the
// two buttons. The guest button reads "play" before a server sign-in and "continue" after one.
class FbAreYouSurePopup : public Core::PromisePopup<std::nullptr_t, Login::LoginMethod> {
public:
    Engine::Ref<Engine::Button> fbConnect;
    Engine::Ref<Engine::Button> guestConnect;
    Engine::Ref<Engine::GameObject> playView;
    Engine::Ref<Engine::GameObject> continueView;

    void Answer(Login::LoginMethod method) { Resolve(method); }

protected:
    void OnAwake() override;
    void HandlePopupData(const std::nullptr_t& data) override;
};

}  // namespace Tovu::Social
