#pragma once

// Test support: a Facebook client whose answers a test sets. Header only, for test code.
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/base/Exception.h"
#include "platform/social/FacebookAccessToken.h"
#include "platform/social/IFacebookClient.h"
#include "platform/social/SocialLoginException.h"

namespace Tovu::Platform::Testing {

// Every promise settles inside the call, except Init's, which is `initAnswer` as the test left it. The login
// dialog answers with `dialogAnswer`, which becomes the current token, or is closed by the player when
// `cancelDialog` is set.
class ScriptedFacebookClient final : public IFacebookClient {
public:
    // The current token: logged in while there is one.
    std::optional<FacebookAccessToken> current;
    FacebookAccessToken dialogAnswer{"fb-access-token", "fb_user_1", {"public_profile"}};
    bool cancelDialog = false;
    // Init throws InvalidOperationException instead of answering.
    bool throwOnInit = false;
    Engine::Promise<> initAnswer = Engine::Promise<>::Resolved();
    int dialogs = 0;
    int logOuts = 0;

    Engine::Promise<> Init() override {
        if (throwOnInit) {
            throw Engine::InvalidOperationException("the client cannot start");
        }
        return initAnswer;
    }
    bool isInitialized() const override { return true; }
    bool isLoggedIn() const override { return current.has_value(); }
    std::optional<FacebookAccessToken> currentAccessToken() const override { return current; }
    Engine::Promise<FacebookAccessToken> LogInWithReadPermissions(const std::vector<std::string>&) override {
        ++dialogs;
        if (cancelDialog) {
            return Engine::Promise<FacebookAccessToken>::Rejected(SocialLoginCancelledException("closed"));
        }
        current = dialogAnswer;
        return Engine::Promise<FacebookAccessToken>::Resolved(*current);
    }
    void LogOut() override {
        ++logOuts;
        current.reset();
    }
    bool CancelLogin() override { return false; }
};

}  // namespace Tovu::Platform::Testing
