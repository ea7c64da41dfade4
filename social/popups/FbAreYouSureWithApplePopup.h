#pragma once

#include <cstddef>

#include "core/popups/PromisePopup.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "server/auth/LoginMethod.h"

namespace Tovu::Social {

// The guest prompt when Apple sign-in is offered too. Opened without data (null); answers Facebook or Apple
// from its buttons, and Guest when it is closed without a choice.
class FbAreYouSureWithApplePopup : public Core::PromisePopup<std::nullptr_t, Login::LoginMethod> {
public:
    Engine::Ref<Engine::Button> fbConnect;
    Engine::Ref<Engine::Button> appleConnect;

    void Answer(Login::LoginMethod method) { Resolve(method); }

protected:
    void OnAwake() override;
    void HandlePopupData(const std::nullptr_t& data) override;
    void ClosePopupRequested() override;
};

}  // namespace Tovu::Social
