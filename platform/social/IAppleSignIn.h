#pragma once

#include <string>

#include "engine/async/Promise.h"
#include "platform/social/AppleCredential.h"

namespace Tovu::Platform {

// The Sign in with Apple-like provider as the game uses it. Main thread only.
class IAppleSignIn {
public:
    virtual ~IAppleSignIn() = default;

    // The sign-in sheet. Rejects with SocialLoginCancelledException when the player closes it (CancelLogin),
    // with SocialLoginException when it fails.
    virtual Engine::Promise<AppleCredential> LoginWithAppleId(const AppleLoginRequest& request) = 0;
    // Whether the credential of that user id still holds. Rejects with SocialLoginException when the state
    // cannot be learnt.
    virtual Engine::Promise<AppleCredentialState> GetCredentialState(const std::string& userId) = 0;
    // Closes the sheet of a login in flight; false when none is.
    virtual bool CancelLogin() = 0;
};

}  // namespace Tovu::Platform
