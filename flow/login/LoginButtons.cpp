/*
 * Looks up the user manager on each enable and shows the listed buttons only while the account is
 * not linked with Facebook.
 */
#include "flow/login/LoginButtons.h"

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "server/user/UserManager.h"

namespace Tovu::Login {

void LoginButtons::OnEnable() {
    const auto users = Services::ServiceLocator::TryGetS<Managers::UserManager>();
    if (!users) {
        Core::Logger::TovuLogger::Warn("LoginButtons: no user manager, the account counts as not linked");
    }
    // The null check comes first, so a missing manager gives false and the buttons show.
    const bool linked = users && users->IsLinkedWithFacebook();
    for (const auto& button : noFacebookLoginButtons) {
        if (Engine::GameObject* object = button.Get()) {
            object->SetActive(!linked);
        }
    }
}

}  // namespace Tovu::Login
