#pragma once

#include <exception>

#include "engine/async/Promise.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "server/auth/LoginMethod.h"

namespace Tovu::Login {

// The login view: offers guest, Facebook and Apple sign-in, starts the user manager's flows and reports their
// outcome through four events. While a login runs the buttons are hidden; they come back on a failure and on
// a cancelled Facebook dialog. The user manager and the popup service are looked up when needed.
class LoginController : public Engine::Behaviour {
public:
    LoginController();

    // Each event starts with one shared empty handler, so raising it never depends on a listener.
    Engine::Event<> LoginStarted;
    Engine::Event<> LoginCancelled;
    Engine::Event<> LoginSuccess;
    Engine::Event<std::exception_ptr> LoginError;

    // The scene object holding the login buttons.
    Engine::Ref<Engine::GameObject> buttons;

    // Switches the view's own object on, and the buttons on.
    void Show();
    // The guest button; `hasAppleSignInOption` (set with the binding) says whether the are-you-sure prompt
    // also offers Apple.
    void OnGuestLoginClicked(bool hasAppleSignInOption);
    void OnFacebookLoginClicked();
    void OnAppleLoginClicked();

private:
    // The guest prompts; they answer with the method the player chose.
    Engine::Promise<LoginMethod> ShowAreYouSurePopup();
    Engine::Promise<LoginMethod> ShowAreYouSureWithApplePopup();
    void HandlePopupAnswer(bool withApple, LoginMethod method);
    void LoginGuestUser();
    // Runs one of the user manager's logins: success raises LoginSuccess, failure LoginError; for
    // the Facebook kind, a closed dialog only raises LoginCancelled and brings the buttons back.
    enum class Kind { Guest, Facebook, Apple };
    void RunLogin(Kind kind);
    void OnLoginSuccess();
    void OnError(std::exception_ptr failure);
    // Switches the buttons object on or off.
    void ChangeButtonStates(bool interactable);
};

}  // namespace Tovu::Login
