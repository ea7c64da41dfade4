/*
 * Wires the plain guest prompt when it awakes: each button gets a handler that resolves the prompt
 * with a fixed method, and the sign-in state decides which guest label is shown.
 */
#include "social/popups/FbAreYouSurePopup.h"

#include "core/services/ServiceLocator.h"
#include "server/user/UserManager.h"

namespace Tovu::Social {

namespace {

template <class TPopup>
void BindAnswer(Engine::Button* button, TPopup* popup, Login::LoginMethod method) {
    if (button == nullptr) {
        return;
    }
    // The handler holds a Ref instead of the raw pointer, so a click after the popup is destroyed
    // does nothing.
    button->onClick.Add([self = Engine::Ref<TPopup>(popup), method] {
        if (TPopup* target = self.Get()) {
            target->Answer(method);
        }
    });
}

}  // namespace

void FbAreYouSurePopup::OnAwake() {
    BindAnswer(fbConnect.Get(), this, Login::LoginMethod::Facebook);
    BindAnswer(guestConnect.Get(), this, Login::LoginMethod::Guest);
    const auto users = Services::ServiceLocator::TryGetS<Managers::UserManager>();
    // Without a registered user manager the player counts as not signed in.
    const bool signedIn = users && users->IsLoggedIn();
    if (Engine::GameObject* play = playView.Get()) {
        play->SetActive(!signedIn);
    }
    if (Engine::GameObject* resume = continueView.Get()) {
        resume->SetActive(signedIn);
    }
}

void FbAreYouSurePopup::HandlePopupData(const std::nullptr_t& /*data*/) {}

}  // namespace Tovu::Social
