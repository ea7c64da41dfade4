#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/async/Promise.h"
#include "platform/social/FacebookAccessToken.h"

namespace Tovu::Platform {

// The Facebook-like social provider as the game uses it. It keeps its own login and token, apart from the
// sign-in service, across restarts. Main thread only.
class IFacebookClient {
public:
    virtual ~IFacebookClient() = default;

    // Resolves once the provider is ready.
    virtual Engine::Promise<> Init() = 0;
    virtual bool isInitialized() const = 0;
    // A current access token exists and has not expired.
    virtual bool isLoggedIn() const = 0;
    virtual std::optional<FacebookAccessToken> currentAccessToken() const = 0;
    // The login dialog asking for the read permissions. Resolves with the new current token; rejects with
    // SocialLoginCancelledException when the player closes the dialog (CancelLogin) and with
    // SocialLoginException when the login fails (the message is the error text).
    virtual Engine::Promise<FacebookAccessToken> LogInWithReadPermissions(
        const std::vector<std::string>& permissions) = 0;
    // Ends the login: no current token afterwards.
    virtual void LogOut() = 0;
    // Closes the login dialog of a login in flight; false when none is.
    virtual bool CancelLogin() = 0;
};

}  // namespace Tovu::Platform
