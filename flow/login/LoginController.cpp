/*
 * Turns button presses into logins. The guest button first opens a prompt, whose answer picks the
 * login; the Facebook and Apple handlers go straight to RunLogin, which starts the user manager's
 * flow and routes its outcome to OnLoginSuccess, OnError or the cancel branch. Promise callbacks
 * hold a Ref to the view, so an answer that arrives after the view is destroyed does nothing.
 * Exceptions thrown while starting end in OnError just like rejected promises, so listeners handle
 * one kind of failure.
 */
#include "flow/login/LoginController.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "core/logger/TovuLogger.h"
#include "core/popups/IPopupService.h"
#include "core/services/ServiceLocator.h"
#include "server/auth/FacebookLoginCancelledException.h"
#include "server/messages/LoginResponse.h"
#include "server/user/UserManager.h"
#include "social/popups/FbAreYouSurePopup.h"
#include "social/popups/FbAreYouSureWithApplePopup.h"

namespace Tovu::Login {

namespace {

using Core::Logger::TovuLogger;
using Services::API::Response::LoginResponse;

// The one empty handler every event starts with.
void NoListener() {}

}  // namespace

LoginController::LoginController() {
    LoginStarted.Add(NoListener);
    LoginCancelled.Add(NoListener);
    LoginSuccess.Add(NoListener);
    LoginError.Add([](std::exception_ptr) {});
}

void LoginController::Show() {
    gameObject()->SetActive(true);
    // A successful login leaves the buttons hidden, so showing the view again has to bring them
    // back too.
    ChangeButtonStates(true);
}

// Switches the whole container object, so the buttons disappear rather than turn grey. Without a
// container this does nothing.
void LoginController::ChangeButtonStates(bool interactable) {
    if (Engine::GameObject* object = buttons.Get()) {
        object->SetActive(interactable);
    }
}

void LoginController::OnGuestLoginClicked(bool hasAppleSignInOption) {
    // Hidden before the prompt opens, so the view's buttons cannot start a second prompt or login
    // behind it.
    ChangeButtonStates(false);
    const Engine::Ref<LoginController> self(this);
    try {
        Engine::Promise<LoginMethod> answer =
            hasAppleSignInOption ? ShowAreYouSureWithApplePopup() : ShowAreYouSurePopup();
        answer
            .Then(
                [self, hasAppleSignInOption](LoginMethod method) {
                    if (LoginController* controller = self.Get()) {
                        controller->HandlePopupAnswer(hasAppleSignInOption, method);
                    }
                },
                [self](const std::exception_ptr& failure) {
                    if (LoginController* controller = self.Get()) {
                        controller->OnError(failure);
                    }
                })
            .Done();
    } catch (...) {
        // Covers a failure before there is a promise to reject, such as a missing popup service;
        // otherwise the buttons would stay hidden.
        OnError(std::current_exception());
    }
}

// Both prompts open without data (null) under the popup holder.
Engine::Promise<LoginMethod> LoginController::ShowAreYouSurePopup() {
    return Services::ServiceLocator::Require<Services::IPopupService>("popup service")
        ->CreateAndShowPopup<Social::FbAreYouSurePopup, std::nullptr_t, LoginMethod>(nullptr);
}

Engine::Promise<LoginMethod> LoginController::ShowAreYouSureWithApplePopup() {
    return Services::ServiceLocator::Require<Services::IPopupService>("popup service")
        ->CreateAndShowPopup<Social::FbAreYouSureWithApplePopup, std::nullptr_t, LoginMethod>(nullptr);
}

void LoginController::HandlePopupAnswer(bool withApple, LoginMethod method) {
    switch (method) {
        case LoginMethod::Guest:
            LoginGuestUser();
            return;
        case LoginMethod::Facebook:
            OnFacebookLoginClicked();
            return;
        case LoginMethod::Apple:
            // Apple counts only when the prompt offered it. With withApple false the case breaks
            // out to the warning below and no login starts.
            if (withApple) {
                OnAppleLoginClicked();
                return;
            }
            break;
    }
    // The guest prompt without Apple never answers anything else; should it, the player must not be left on
    // a login view without buttons.
    TovuLogger::Warn("LoginController: unexpected sign-in prompt answer " +
                     std::to_string(static_cast<int>(method)));
    ChangeButtonStates(true);
}

// Does not hide the buttons itself: it is reached only through a prompt answer, and
// OnGuestLoginClicked has hidden them by then.
void LoginController::LoginGuestUser() {
    TovuLogger::Log("Guest login");
    LoginStarted.Raise();
    RunLogin(Kind::Guest);
}

void LoginController::OnFacebookLoginClicked() {
    TovuLogger::Log("Facebook login");
    // Needed for a direct press; after a prompt the buttons are already hidden.
    ChangeButtonStates(false);
    // Raised before RunLogin because a login can end within that call, for example on a cancelled
    // dialog, and listeners would then get the outcome before the start.
    LoginStarted.Raise();
    RunLogin(Kind::Facebook);
}

void LoginController::OnAppleLoginClicked() {
    TovuLogger::Log("Apple login Clicked");
    ChangeButtonStates(false);
    LoginStarted.Raise();
    RunLogin(Kind::Apple);
}

void LoginController::RunLogin(Kind kind) {
    const Engine::Ref<LoginController> self(this);
    try {
        // A missing manager throws here, after LoginStarted, so listeners see the start followed
        // by LoginError.
        const auto users = Services::ServiceLocator::Require<Managers::UserManager>("user manager");
        // The last branch takes whatever is neither Guest nor Facebook, so a new Kind would run
        // the Apple login unless it gets its own branch.
        Engine::Promise<LoginResponse> login = kind == Kind::Guest      ? users->LoginGuestUser()
                                               : kind == Kind::Facebook ? users->LoginFacebookUser()
                                                                        : users->LoginAppleUser();
        login
            .Then(
                [self](const LoginResponse&) {
                    if (LoginController* controller = self.Get()) {
                        // An exception from a success listener surfaces through Done as an
                        // unhandled rejection.
                        controller->OnLoginSuccess();
                    }
                },
                [self, kind](const std::exception_ptr& failure) {
                    LoginController* controller = self.Get();
                    if (controller == nullptr) {
                        return;
                    }
                    // The player closed the Facebook dialog: not an error, the buttons simply come back.
                    if (kind == Kind::Facebook &&
                        Engine::IsException<Services::FacebookLoginCancelledException>(failure)) {
                        // Raised while the buttons are still hidden, the reverse of the order in
                        // OnError. The same exception from a guest or Apple login goes to OnError
                        // instead.
                        controller->LoginCancelled.Raise();
                        controller->ChangeButtonStates(true);
                        return;
                    }
                    controller->OnError(failure);
                })
            .Done();
    } catch (...) {
        OnError(std::current_exception());
    }
}

// Leaves the buttons hidden; what the view does next is up to the listeners.
void LoginController::OnLoginSuccess() {
    TovuLogger::Log("On Login Success");
    LoginSuccess.Raise();
}

void LoginController::OnError(std::exception_ptr failure) {
    // The buttons return first, so a LoginError listener finds a usable view and can hide it again
    // without being overruled.
    ChangeButtonStates(true);
    LoginError.Raise(std::move(failure));
}

}  // namespace Tovu::Login
