#pragma once

// Test support: a Sign in with Apple provider whose sheet and credential state a test sets. Header only, for
// test code.
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Promise.h"
#include "platform/social/AppleCredential.h"
#include "platform/social/IAppleSignIn.h"
#include "platform/social/SocialLoginException.h"

namespace Tovu::Platform::Testing {

// Every promise settles inside the call. The sheet keeps each request it is shown and answers with
// `credential`, or fails when `failSheet` is set; the credential state is `state`, and cannot be learnt when
// that is empty.
class ScriptedAppleSignIn final : public IAppleSignIn {
public:
    AppleCredential credential{"apple_user_1", "apple-id-token-secret", "code", "Ann Lee", "ann@example.org"};
    std::optional<AppleCredentialState> state = AppleCredentialState::Authorized;
    bool failSheet = false;
    std::vector<AppleLoginRequest> sheets;

    Engine::Promise<AppleCredential> LoginWithAppleId(const AppleLoginRequest& request) override {
        sheets.push_back(request);
        if (failSheet) {
            return Engine::Promise<AppleCredential>::Rejected(SocialLoginException("sheet broke"));
        }
        return Engine::Promise<AppleCredential>::Resolved(credential);
    }
    Engine::Promise<AppleCredentialState> GetCredentialState(const std::string&) override {
        if (!state) {
            return Engine::Promise<AppleCredentialState>::Rejected(SocialLoginException("state unknown"));
        }
        return Engine::Promise<AppleCredentialState>::Resolved(*state);
    }
    bool CancelLogin() override { return false; }
};

}  // namespace Tovu::Platform::Testing
