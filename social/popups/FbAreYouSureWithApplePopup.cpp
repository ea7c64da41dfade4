/*
 * Binds the Facebook and Apple buttons to their answers when the prompt awakes, and turns a close
 * request into a Guest answer.
 */
#include "social/popups/FbAreYouSureWithApplePopup.h"

namespace Tovu::Social {

void FbAreYouSureWithApplePopup::OnAwake() {
    const auto bind = [this](Engine::Button* button, Login::LoginMethod method) {
        if (button == nullptr) {
            return;
        }
        button->onClick.Add([self = Engine::Ref<FbAreYouSureWithApplePopup>(this), method] {
            if (FbAreYouSureWithApplePopup* popup = self.Get()) {
                popup->Answer(method);
            }
        });
    };
    bind(fbConnect.Get(), Login::LoginMethod::Facebook);
    bind(appleConnect.Get(), Login::LoginMethod::Apple);
}

void FbAreYouSureWithApplePopup::HandlePopupData(const std::nullptr_t& /*data*/) {}

// A close must still settle the promise, or the caller would be left waiting; Guest stands for
// making no choice.
void FbAreYouSureWithApplePopup::ClosePopupRequested() {
    PromisePopup::ClosePopupRequested();
    Answer(Login::LoginMethod::Guest);
}

}  // namespace Tovu::Social
