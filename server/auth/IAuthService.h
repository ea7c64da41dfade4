#pragma once

#include <optional>
#include <string>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "platform/auth/AuthUser.h"

namespace Tovu::Services {

// Sign-in and ID-token access over the hosted sign-in service. The signed-in user is the service's current
// user, which survives restarts. Failures reject with what the sign-in client reports (a wrapper whose inner
// exception is the service's AuthException with its code). Tokens and nonces never reach a log line or an
// analytics step. Main thread only; every promise settles on it.
class IAuthService : public Core::ServiceLocator::IGameService {
public:
    // There is a sign-in client with a current user.
    virtual bool IsLoggedIn() const = 0;
    virtual bool IsGuestLoggedIn() const = 0;
    // The current user has a "facebook.com" / "apple.com" provider entry.
    virtual bool IsFacebookLoggedIn() const = 0;
    virtual bool IsAppleLoggedIn() const = 0;
    // The current user's "apple.com" provider entry, or nothing.
    virtual std::optional<Platform::AuthProviderInfo> GetAppleUserInfo() const = 0;

    // Signs in with a Facebook access token; resolves with the ID token.
    virtual Engine::Promise<std::string> LoginAsFacebook(const std::string& accessToken) = 0;
    // Starts an Apple sign-in: makes a fresh nonce, keeps it, and returns its SHA-256 (64 hex digits) for the
    // provider's request (AppleLoginRequest::nonce). Call it before asking the provider for an ID token; the
    // next LoginAsApple uses it. A new call replaces a nonce not yet used.
    virtual std::string PrepareAppleNonce() = 0;
    // Signs in with the Apple ID token the provider issued for the prepared nonce; the raw nonce goes with it
    // to the sign-in service and is then spent. Resolves with the ID token.
    virtual Engine::Promise<std::string> LoginAsApple(const std::string& appleIdToken) = 0;
    // Adds Facebook to the signed-in user (normally a guest). Resolves with the Facebook access token it was
    // given. When the Facebook account belongs to another player the device is signed in as that player and
    // the promise rejects with Social::FacebookAccountAlreadyLinkedException.
    virtual Engine::Promise<std::string> LinkWithFacebook(const std::string& accessToken) = 0;
    // Anonymous sign-in (or the signed-in guest again); resolves with the ID token.
    virtual Engine::Promise<std::string> LoginAsGuest() = 0;
    // The signed-in user's ID token: the cached one unless forceRefresh asks for a new one. Rejects when no
    // user is signed in.
    virtual Engine::Promise<std::string> GetUserToken(bool forceRefresh) = 0;
    Engine::Promise<std::string> GetUserToken() { return GetUserToken(false); }
    virtual void SignOut() = 0;
};
TOVU_SERVICE_NAME(IAuthService)

}  // namespace Tovu::Services
