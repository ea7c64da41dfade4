#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/time/Clock.h"
#include "platform/social/IAppleSignIn.h"

namespace Tovu::Platform {

struct LocalAppleSignInOptions {
    // The local server's address; only http and https.
    std::string baseUrl;
    double timeoutSeconds = 10;
    // The stored setting naming the test identity a login picks; empty or missing: the first configured one.
    std::string identityPrefsKey = "platform.social.apple.identity";
    // The stored setting listing the user ids this device has signed in with (for the credential state).
    std::string authorizedPrefsKey = "platform.social.apple.authorized";
};

// IAppleSignIn over the local social directory: a login asks the directory for a test identity's ID token
// (naming the request's nonce) instead of showing the sheet, and makes an opaque authorization code of its
// own. Time-outs run on the given clock, checked by Update once a frame. The HttpClient and the clock must
// outlive it.
class LocalAppleSignIn final : public IAppleSignIn {
public:
    // Throws ArgumentException when the base address is not http or https.
    LocalAppleSignIn(Engine::HttpClient& http, const Engine::IClock& clock, LocalAppleSignInOptions options);
    ~LocalAppleSignIn() override;
    LocalAppleSignIn(const LocalAppleSignIn&) = delete;
    LocalAppleSignIn& operator=(const LocalAppleSignIn&) = delete;

    Engine::Promise<AppleCredential> LoginWithAppleId(const AppleLoginRequest& request) override;
    Engine::Promise<AppleCredentialState> GetCredentialState(const std::string& userId) override;
    bool CancelLogin() override;

    void Update();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace Tovu::Platform
