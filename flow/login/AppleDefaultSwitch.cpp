/*
 * Shows one of two login layouts and hides the other on each enable; an unset view is skipped.
 */
#include "flow/login/AppleDefaultSwitch.h"

namespace Tovu::Login {

void AppleDefaultSwitch::OnEnable() {
    const bool apple = ShouldShowAppleSignIn();
    if (Engine::GameObject* view = defaultView.Get()) {
        view->SetActive(!apple);
    }
    if (Engine::GameObject* view = appleView.Get()) {
        view->SetActive(apple);
    }
}

}  // namespace Tovu::Login
