#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "core/variables/IntVar.h"
#include "core/variables/StringVar.h"
#include "engine/async/Promise.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "platform/social/IAppleSignIn.h"
#include "server/api/ApiService.h"
#include "server/data/ClaimedReward.h"
#include "server/user/ISignInState.h"

namespace Tovu::Managers {

// The player's signed-in state as the game sees it: signed in only when the sign-in service has a current
// user and a server login of this process has succeeded. Runs the resume of a stored sign-in, the guest,
// Apple and Facebook logins, the Facebook link of a guest and the sign-out. Tokens never reach a log line.
// Main thread only. The sign-in service is looked up as IAuthService whenever it is needed. Filed in the
// service locator as UserManager and as ISignInState.
class UserManager : public Engine::Object, public ISignInState {
public:
    static constexpr const char* kFullTypeName = "Tovu.Managers.UserManager";
    static constexpr const char* FBConnectLoadingId = "connect with facebook";

    bool isTovuLoggedIn = false;
    std::vector<std::string> facebookPermissions;
    std::shared_ptr<Services::API::ApiService> apiService;
    std::shared_ptr<Core::Events::GameEvent> restartEvent;
    std::shared_ptr<Core::Events::GameEvent> LinkWithFbCompleteEvent;
    std::shared_ptr<Core::Events::GameEventArg> startLoadingEvent;
    std::shared_ptr<Core::Events::GameEventArg> stopLoadingEvent;
    std::shared_ptr<Core::Events::GameEventArg> loginEvent;
    std::shared_ptr<Core::StringVar> guestName;
    std::shared_ptr<Core::IntVar> versionStatus;
    std::shared_ptr<Core::IntVar> guestAvatarIndex;
    // The Sign in with Apple provider used by the Apple flows.
    std::shared_ptr<Platform::IAppleSignIn> appleSignIn;
    // Opens the rewards popup of a finished Facebook link (title "Connected", subtitle "Enjoy Your
    // Rewards!", confetti, collect targets shown) and settles when it closes. Unset: no popup.
    std::function<Engine::Promise<>(const std::vector<Rewards::ClaimedReward>&)> showFbConnectRewardsPopup;

    ~UserManager() override;

    bool IsLoggedIn() const;
    bool IsGuestLoggedIn() const override;
    bool IsFacebookLoggedIn() const override;
    bool IsAppleLoggedIn() const override;
    bool IsLinkedWithFacebook() const;
    bool IsNewUser() const { return isNewUser_; }

    void Init();
    Engine::Promise<> LoginIfNeeded();
    Engine::Promise<Services::API::Response::LoginResponse> LoginGuestUser();
    Engine::Promise<Services::API::Response::LoginResponse> LoginFacebookUser();
    Engine::Promise<Services::API::Response::LoginResponse> LoginAppleUser();
    // Resolves true once linked (after the rewards step); false when the dialog was cancelled or the Facebook
    // account belongs to another player (the game then restarts signed in as that player).
    Engine::Promise<bool> ConnectWithFacebook();
    void SignOut();
    void Restart();

private:
    void HandleVersionStatusChange(int status);
    void OnLogin(bool isNewUser);
    Engine::Promise<std::string> AuthLoginAsFacebook();
    Engine::Promise<> UpdateGuestUserProfileIfNeeded();
    Engine::Promise<bool> ShouldAppleSignIn();
    Engine::Promise<Platform::AppleCredential> AppleLogin();
    Engine::Promise<Services::API::Response::LoginResponse> LoginAsApple(const std::string& appleFullName);

    bool isNewUser_ = false;
    Engine::DelegateKey versionSubscription_;
};
TOVU_SERVICE_NAME(UserManager)

}  // namespace Tovu::Managers
