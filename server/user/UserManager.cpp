/*
 * Signs the player in at two levels: first with the authentication service as guest, Facebook or
 * Apple, then with the game server through apiService. Each login flow chains these steps as
 * promises and ends in OnLogin, which records the server login and raises loginEvent.
 * LoginIfNeeded picks the flow that matches the stored authentication session, while
 * ConnectWithFacebook links a Facebook account to the current player. The login state queries need
 * both levels to hold, so isTovuLoggedIn can be cleared without losing the authentication session.
 */
#include "server/user/UserManager.h"

#include <exception>
#include <utility>

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "server/analytics/TechSteps.h"
#include "server/auth/FacebookAccountAlreadyLinkedException.h"
#include "server/auth/FacebookLoginCancelledException.h"
#include "server/auth/FacebookUtils.h"
#include "server/auth/IAuthService.h"
#include "server/config/IConfigService.h"
#include "server/data/GuestAvatarsConfig.h"
#include "server/messages/AppleLoginRequest.h"
#include "server/messages/EditUserProfileRequest.h"
#include "server/messages/EditUserProfileResponse.h"
#include "server/messages/FacebookLoginRequest.h"
#include "server/messages/LinkWithFacebookResponse.h"
#include "server/messages/LoginRequest.h"
#include "server/messages/LoginResponse.h"

namespace Tovu::Managers {

namespace {

using Core::Logger::TovuLogger;
using Services::IAuthService;
using Services::API::Response::LoginResponse;

std::shared_ptr<IAuthService> Auth() {
    return Services::ServiceLocator::GetS<IAuthService>();
}

// For steps that cannot go on without the service. It throws synchronously, so callers that return
// a promise must catch this themselves to turn it into a rejection.
std::shared_ptr<IAuthService> RequireAuth() {
    auto auth = Auth();
    if (!auth) {
        throw Core::Error::TovuException("UserManager: no authentication service");
    }
    return auth;
}

void Step(const std::string& name) {
    Analytics::TechSteps::Send(UserManager::kFullTypeName, name);
}

}  // namespace

UserManager::~UserManager() {
    // The handler captures this, so it must be removed before the object goes away; otherwise a
    // later status update would call into a destroyed manager.
    if (versionStatus && versionSubscription_.IsValid()) {
        versionStatus->Updated.Remove(versionSubscription_);
    }
}

bool UserManager::IsLoggedIn() const {
    auto auth = Auth();
    // An authentication session alone is not enough: until the server login succeeds the player
    // counts as logged out. A missing service also gives false.
    return auth && auth->IsLoggedIn() && isTovuLoggedIn;
}
bool UserManager::IsGuestLoggedIn() const {
    auto auth = Auth();
    return auth && auth->IsGuestLoggedIn() && isTovuLoggedIn;
}
bool UserManager::IsFacebookLoggedIn() const {
    auto auth = Auth();
    return isTovuLoggedIn && auth && auth->IsFacebookLoggedIn();
}
bool UserManager::IsAppleLoggedIn() const {
    auto auth = Auth();
    return auth && auth->IsAppleLoggedIn() && isTovuLoggedIn;
}
// Looks at the authentication session only, so it can be true before the server login, when
// IsFacebookLoggedIn is still false.
bool UserManager::IsLinkedWithFacebook() const {
    auto auth = Auth();
    return auth && auth->IsFacebookLoggedIn();
}

void UserManager::Init() {
    // The check on the subscription keeps a repeated Init from adding a second handler.
    if (versionStatus && !versionSubscription_.IsValid()) {
        versionSubscription_ =
            versionStatus->Updated.Add([this](int status) { HandleVersionStatusChange(status); });
    }
    isTovuLoggedIn = false;
}

void UserManager::HandleVersionStatusChange(int status) {
    // An update-required reply ends this process's server login at once.
    if (status == 2) {
        isTovuLoggedIn = false;
    }
}

// Clears just the server login. The authentication session stays, so LoginIfNeeded can afterwards
// log the same player in again.
void UserManager::Restart() {
    isTovuLoggedIn = false;
}

void UserManager::OnLogin(bool isNewUser) {
    isNewUser_ = isNewUser;
    // Both fields are set before the event is raised, so listeners that query the manager already
    // see the new state.
    isTovuLoggedIn = true;
    if (loginEvent) {
        loginEvent->Raise(std::any(isNewUser));
    }
}

// Resolves without logging in when there is no authentication session, so a resolved promise does
// not prove that the player is logged in; callers must ask IsLoggedIn.
Engine::Promise<> UserManager::LoginIfNeeded() {
    Step("LoginIfNeeded");
    TovuLogger::Breadcrumb(std::nullopt, std::string(kFullTypeName), std::string("LoginIfNeeded"));
    auto auth = Auth();
    if (!auth || !auth->IsLoggedIn()) {
        TovuLogger::Log("UserManager: user is not logged in");
        return Engine::Promise<>::Resolved();
    }
    TovuLogger::Log("UserManager: authservice: user is logged in");
    Engine::Promise<> result;
    auto fail = [result](const std::exception_ptr& e) { result.Reject(e); };
    if (auth->IsGuestLoggedIn()) {
        TovuLogger::Log("UserManager: user is logged as guest");
        LoginGuestUser().Then(
            [this, result, fail](const LoginResponse&) {
                // The guest flow also waits for the profile update. If that update fails, the
                // promise is rejected although OnLogin has already run and the server login
                // stands.
                UpdateGuestUserProfileIfNeeded().Then([result]() { result.Resolve(); }, fail);
            },
            fail);
    } else if (auth->IsFacebookLoggedIn()) {
        TovuLogger::Log("UserManager: user is logged as facebook");
        LoginFacebookUser().Then([result](const LoginResponse&) { result.Resolve(); }, fail);
    } else if (auth->IsAppleLoggedIn()) {
        TovuLogger::Log("UserManager: user is logged as apple");
        LoginAppleUser().Then([result](const LoginResponse&) { result.Resolve(); }, fail);
    } else {
        // A session of no known kind cannot be continued, so it is signed out before the promise
        // is rejected, and the next call then finds no session.
        SignOut();
        result.Reject(
            std::make_exception_ptr(Core::Error::TovuException("UserManager: user is logged as UNKNOWN")));
    }
    return result;
}

// Runs the authentication login first and the server login only after it succeeds. The returned
// promise carries the server's reply, and a failure of either step rejects it.
Engine::Promise<LoginResponse> UserManager::LoginGuestUser() {
    Step("LoginGuestUser");
    Engine::Promise<LoginResponse> result;
    auto fail = [result](const std::exception_ptr& e) { result.Reject(e); };
    try {
        RequireAuth()->LoginAsGuest().Then(
            [this, result, fail](const std::string&) {
                apiService->LoginGuestUser(Services::API::Request::LoginRequest{})
                    .Then(
                        [this, result](const LoginResponse& reply) {
                            OnLogin(reply.isNewUser);
                            result.Resolve(reply);
                        },
                        fail);
            },
            fail);
    } catch (...) {
        // A missing authentication service throws before any promise exists; caught here, it
        // reaches the caller as a rejection like the other failures.
        result.Reject(std::current_exception());
    }
    return result;
}

// Sends the stored guest name and avatar to the server. A Facebook player or an empty name means
// there is nothing to send and counts as success.
Engine::Promise<> UserManager::UpdateGuestUserProfileIfNeeded() {
    if (IsFacebookLoggedIn() || !guestName || guestName->value.empty()) {
        return Engine::Promise<>::Resolved();
    }
    try {
        auto config = Services::ServiceLocator::GetS<Services::IConfigService>();
        std::optional<User::GuestAvatarsConfig> avatars;
        if (config) {
            avatars = config->GetValue<User::GuestAvatarsConfig>(User::GuestAvatarsConfig::RemoteConfigKey);
        }
        // With no stored index the first avatar is used.
        const int index = guestAvatarIndex ? guestAvatarIndex->value : 0;
        // With three configured URLs the indices 0 to 2 pass and 3 throws. A missing configuration
        // ends the same way, and the catch below turns the exception into a rejected promise.
        if (!avatars || index < 0 || static_cast<std::size_t>(index) >= avatars->guestAvatarsUrls.size()) {
            throw Engine::ArgumentException("guest avatar index outside the configured avatars");
        }
        Engine::Promise<> result;
        apiService
            ->EditUserProfile(
                User::EditUserProfileRequest(guestName->value, avatars->guestAvatarsUrls[index]))
            .Then([result](const auto&) { result.Resolve(); },
                  [result](const std::exception_ptr& e) { result.Reject(e); });
        return result;
    } catch (...) {
        return Engine::Promise<>::Rejected(std::current_exception());
    }
}

// Resolves with the token from the authentication service. A Facebook session already on the
// device is tried first, without a dialog; if its token is refused, one fresh Facebook login
// follows.
Engine::Promise<std::string> UserManager::AuthLoginAsFacebook() {
    Step("AuthLoginAsFacebook");
    Engine::Promise<std::string> result;
    auto fail = [result](const std::exception_ptr& e) { result.Reject(e); };
    auto ok = [result](const std::string& idToken) { result.Resolve(idToken); };
    // Asks Facebook for a new token and signs in with it. Its errors go straight to fail, so the
    // retry below cannot loop.
    auto loginFresh = [this, ok, fail]() {
        Services::FacebookUtils::Login(facebookPermissions)
            .Then([ok,
                   fail](const std::string& token) { RequireAuth()->LoginAsFacebook(token).Then(ok, fail); },
                  fail);
    };
    try {
        if (Services::FacebookUtils::IsLoggedIn()) {
            RequireAuth()
                ->LoginAsFacebook(Services::FacebookUtils::AccessTokenString())
                .Then(ok, [loginFresh](const std::exception_ptr& e) {
                    Step("AuthLoginAsFacebook - failed");
                    TovuLogger::Warn("Failed auth login as facebook, re-login to facebook", e);
                    loginFresh();
                });
        } else {
            loginFresh();
        }
    } catch (...) {
        result.Reject(std::current_exception());
    }
    return result;
}

// Signs in with the authentication service, then with the server. The server gets Facebook's own
// access token, read again after the first step because that step may have replaced it; the token
// the step resolves with is not used.
Engine::Promise<LoginResponse> UserManager::LoginFacebookUser() {
    Step("LoginFacebookUser");
    TovuLogger::Log("UserManager: LoginFacebookUser");
    Engine::Promise<LoginResponse> result;
    auto fail = [result](const std::exception_ptr& e) {
        Step("LoginFacebookUser - fail");
        // A failed login always forgets the Facebook session, so the next attempt shows the dialog again.
        Services::FacebookUtils::Logout();
        result.Reject(e);
    };
    AuthLoginAsFacebook().Then(
        [this, result, fail](const std::string&) {
            // This callback can run after LoginFacebookUser has returned, so it needs its own
            // catch; routing the exception through fail also gives it the Facebook logout.
            try {
                apiService
                    ->LoginFacebookUser(Services::API::Request::FacebookLoginRequest(
                        Services::FacebookUtils::AccessTokenString()))
                    .Then(
                        [this, result](const LoginResponse& reply) {
                            Step("LoginFacebookUser - success");
                            OnLogin(reply.isNewUser);
                            result.Resolve(reply);
                        },
                        fail);
            } catch (...) {
                fail(std::current_exception());
            }
        },
        fail);
    return result;
}

// Tells whether the Apple dialog is needed: true without stored user info or when Apple no longer
// reports the credential as authorized. It uses appleSignIn unchecked, so callers must make sure
// that it is set, as LoginAppleUser does.
Engine::Promise<bool> UserManager::ShouldAppleSignIn() {
    Step("ShouldAppleSignIn");
    auto info = RequireAuth()->GetAppleUserInfo();
    if (!info) {
        return Engine::Promise<bool>::Resolved(true);
    }
    Engine::Promise<bool> result;
    appleSignIn->GetCredentialState(info->userId)
        .Then(
            [result](Platform::AppleCredentialState state) {
                result.Resolve(state != Platform::AppleCredentialState::Authorized);
            },
            [result](const std::exception_ptr& e) {
                TovuLogger::Error("Apple GetCredentialState failed, error: " + Engine::DescribeException(e));
                // A failed state check is not an error for the caller: it falls back to signing in
                // again, which does not depend on the stored credential.
                result.Resolve(true);
            });
    return result;
}

// Shows the Apple sign-in and resolves with its credential. It touches neither the authentication
// service's session nor the server; LoginAppleUser does both afterwards.
Engine::Promise<Platform::AppleCredential> UserManager::AppleLogin() {
    Step("AppleLogin");
    // The nonce is made before the provider is asked: its hash goes into the provider's ID token and the raw
    // nonce goes with that token to the sign-in service, which checks that they match.
    Platform::AppleLoginRequest request;
    request.nonce = RequireAuth()->PrepareAppleNonce();
    Engine::Promise<Platform::AppleCredential> result;
    appleSignIn->LoginWithAppleId(request).Then(
        [result](const Platform::AppleCredential& credential) {
            Step("AppleLogin - success");
            TovuLogger::Log("Apple Login success, now call firebase auth");
            result.Resolve(credential);
        },
        [result](const std::exception_ptr& e) {
            Step("AppleLogin - failed");
            const auto* failure = Engine::AsException<std::exception>(e);
            const std::string message = failure ? failure->what() : "unknown error";
            TovuLogger::Log("Apple login failed, error: " + message);
            // The failure is wrapped in a TovuException that keeps only its message, so callers
            // cannot tell a cancelled dialog from other errors by type.
            result.Reject(std::make_exception_ptr(Core::Error::TovuException(message)));
        });
    return result;
}

// The server step only: the authentication session must exist already, and OnLogin is left to the
// caller.
Engine::Promise<LoginResponse> UserManager::LoginAsApple(const std::string& appleFullName) {
    Step("LoginAsApple");
    return apiService->LoginAppleUser(Services::API::Request::AppleLoginRequest(appleFullName));
}

// Two routes lead to the same server login. A credential that still holds goes there directly,
// using the existing authentication session; otherwise the Apple dialog and a new authentication
// login come first.
Engine::Promise<LoginResponse> UserManager::LoginAppleUser() {
    Step("LoginAppleUser");
    Engine::Promise<LoginResponse> result;
    auto fail = [result](const std::exception_ptr& e) {
        Step("LoginAppleUser - failed");
        result.Reject(e);
    };
    auto serverLogin = [this, result, fail](const std::string& fullName) {
        LoginAsApple(fullName).Then(
            [this, result](const LoginResponse& reply) {
                Step("LoginAppleUser - success");
                OnLogin(reply.isNewUser);
                result.Resolve(reply);
            },
            fail);
    };
    try {
        if (!appleSignIn) {
            throw Core::Error::TovuException("Apple login is not available");
        }
        ShouldAppleSignIn().Then(
            [this, fail, serverLogin](bool signInAgain) {
                // RequireAuth and AppleLogin may throw inside this callback, which can run after
                // the outer try block has ended. Without this catch the returned promise might
                // never settle.
                try {
                    if (!signInAgain) {
                        // The stored credential still holds. The name sent is the Apple display name the
                        // sign-in service keeps (empty when unknown), never the provider's user id.
                        auto info = RequireAuth()->GetAppleUserInfo();
                        serverLogin(info ? info->displayName : std::string());
                        return;
                    }
                    AppleLogin().Then(
                        [fail, serverLogin](const Platform::AppleCredential& credential) {
                            // Copied out now because the credential is only a reference, while the
                            // name is needed after the next asynchronous step. A credential
                            // without a name gives an empty one.
                            const std::string fullName = credential.fullName.value_or(std::string());
                            RequireAuth()
                                ->LoginAsApple(credential.idToken)
                                .Then([serverLogin, fullName](const std::string&) { serverLogin(fullName); },
                                      fail);
                        },
                        fail);
                } catch (...) {
                    fail(std::current_exception());
                }
            },
            fail);
    } catch (...) {
        fail(std::current_exception());
    }
    return result;
}

// Resolves true once the account is linked, and false when the player cancels or the account
// already belongs to another player; other errors reject. The steps are Facebook login, link in
// the authentication service, link on the server, then the rewards popup.
Engine::Promise<bool> UserManager::ConnectWithFacebook() {
    if (startLoadingEvent) {
        startLoadingEvent->Raise(FBConnectLoadingId);
    }
    Engine::Promise<bool> result;
    // Must run once on each way out, since the view counts starts and stops per id: a missed stop
    // would leave the overlay blocking the screen.
    auto stopLoading = [this]() {
        if (stopLoadingEvent) {
            stopLoadingEvent->Raise(FBConnectLoadingId);
        }
    };
    auto fail = [this, result, stopLoading](const std::exception_ptr& e) {
        stopLoading();
        // Checked before the logout below, because here the Facebook session belongs to the player
        // now signed in and has to be kept.
        if (Engine::IsException<Social::FacebookAccountAlreadyLinkedException>(e)) {
            // The device is now signed in as the player who owns that Facebook account.
            if (restartEvent) {
                restartEvent->Raise();
            }
            result.Resolve(false);
            return;
        }
        // The link did not go through, so the Facebook session is dropped, and a later attempt
        // begins with a new login.
        Services::FacebookUtils::Logout();
        if (Engine::IsException<Services::FacebookLoginCancelledException>(e)) {
            result.Resolve(false);
        } else {
            result.Reject(e);
        }
    };
    Services::FacebookUtils::Login(facebookPermissions)
        .Then(
            [this, result, fail, stopLoading](const std::string& token) {
                RequireAuth()->LinkWithFacebook(token).Then(
                    [this, result, fail, stopLoading](const std::string& accessToken) {
                        // The server receives the token that the authentication service's link
                        // step returned, not the one from the Facebook dialog.
                        apiService
                            ->LinkWithFacebook(Services::API::Request::FacebookLoginRequest(accessToken))
                            .Then(
                                [this, result, fail, stopLoading](
                                    const Services::API::Response::LinkWithFacebookResponse& reply) {
                                    // The indicator stops before the popup opens, as its overlay
                                    // takes every pointer event and would block the popup.
                                    stopLoading();
                                    auto rewards =
                                        reply.ClaimedRewards.value_or(std::vector<Rewards::ClaimedReward>{});
                                    // Without a popup function a resolved promise stands in, so
                                    // the completion event and the result follow the same path.
                                    auto shown = showFbConnectRewardsPopup
                                                     ? showFbConnectRewardsPopup(rewards)
                                                     : Engine::Promise<>::Resolved();
                                    shown.Then(
                                        [this, result]() {
                                            if (LinkWithFbCompleteEvent) {
                                                LinkWithFbCompleteEvent->Raise();
                                            }
                                            result.Resolve(true);
                                        },
                                        [result](const std::exception_ptr& e) { result.Reject(e); });
                                },
                                fail);
                    },
                    fail);
            },
            fail);
    return result;
}

// Forgets the guest name and ends both the authentication and the Facebook sessions. A missing
// authentication service is skipped, so the rest still happens.
void UserManager::SignOut() {
    Step("SignOut");
    if (guestName) {
        guestName->Delete();
    }
    if (auto auth = Auth()) {
        auth->SignOut();
    }
    Services::FacebookUtils::Logout();
    if (restartEvent) {
        // Raised last, so that listeners which start the game over find the old sessions already
        // gone.
        restartEvent->Raise();
    }
}

}  // namespace Tovu::Managers
