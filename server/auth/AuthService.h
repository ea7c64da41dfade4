#pragma once

#include <exception>
#include <optional>
#include <string>

#include "platform/auth/AuthCredential.h"
#include "server/auth/IAuthService.h"

namespace Tovu::Services {

// IAuthService over the sign-in client of FirebaseUtils::Auth(), with anonymous, Facebook and Apple
// credentials. Every operation but the properties and LinkWithFacebook reports its steps as analytics tech
// steps of the class "Tovu.Services.AuthService" through the registered AnalyticsDispatcher; a step that
// cannot be reported never stops a sign-in. Its only state is the Apple nonce between PrepareAppleNonce and
// LoginAsApple. Created by the bootstrapper and registered as IAuthService.
class AuthService final : public IAuthService {
public:
    static constexpr const char* kFullTypeName = "Tovu.Services.AuthService";
    static constexpr const char* kAlreadyLinkedMessage = "Facebook is already linked to another user";
    static constexpr const char* kAppleCancelledMessage = "SignInWithCredentialAsync was canceled.";

    bool IsLoggedIn() const override;
    bool IsGuestLoggedIn() const override;
    bool IsFacebookLoggedIn() const override;
    bool IsAppleLoggedIn() const override;
    std::optional<Platform::AuthProviderInfo> GetAppleUserInfo() const override;

    Engine::Promise<std::string> LoginAsFacebook(const std::string& accessToken) override;
    std::string PrepareAppleNonce() override;
    Engine::Promise<std::string> LoginAsApple(const std::string& appleIdToken) override;
    Engine::Promise<std::string> LinkWithFacebook(const std::string& accessToken) override;
    Engine::Promise<std::string> LoginAsGuest() override;
    using IAuthService::GetUserToken;
    Engine::Promise<std::string> GetUserToken(bool forceRefresh) override;
    void SignOut() override;

    // The failure says the credential is taken: its inner exception is the sign-in service's AuthException
    // with code 10 (credential in use by another account) or 15 (provider already linked).
    static bool IsCredentialsAlreadyInUseException(const std::exception_ptr& failure);

private:
    // Signs out and in again with the Facebook credential that another account owns, then rejects with
    // FacebookAccountAlreadyLinkedException around the link failure.
    static Engine::Promise<std::string> ReLoginAsFacebook(const Platform::AuthCredential& credential,
                                                          const std::exception_ptr& linkFailure);
    static Engine::Promise<std::string> ReAuthenticateWithFacebook(const std::string& accessToken);
    // A raw nonce: 32 random bytes, Base64 (44 characters).
    static std::string GenerateNonce();

    std::optional<std::string> appleRawNonce_;
};

}  // namespace Tovu::Services
