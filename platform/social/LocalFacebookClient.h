#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/time/Clock.h"
#include "platform/social/IFacebookClient.h"

namespace Tovu::Platform {

struct LocalFacebookClientOptions {
    // The local server's address; only http and https.
    std::string baseUrl;
    double timeoutSeconds = 10;
    // The stored setting naming the test identity a login picks; empty or missing: the first configured one.
    std::string identityPrefsKey = "platform.social.facebook.identity";
    // The stored setting that keeps the current token across restarts.
    std::string tokenPrefsKey = "platform.social.facebook.token";
};

// IFacebookClient over the local social directory: a login asks the directory for a test identity's access
// token instead of showing a dialog. The granted permissions are those asked for that the directory offers.
// Time-outs run on the given clock, checked by Update once a frame. The HttpClient and the clock must
// outlive it.
class LocalFacebookClient final : public IFacebookClient {
public:
    // Throws ArgumentException when the base address is not http or https.
    LocalFacebookClient(Engine::HttpClient& http, const Engine::IClock& clock,
                        LocalFacebookClientOptions options);
    ~LocalFacebookClient() override;
    LocalFacebookClient(const LocalFacebookClient&) = delete;
    LocalFacebookClient& operator=(const LocalFacebookClient&) = delete;

    Engine::Promise<> Init() override;
    bool isInitialized() const override;
    bool isLoggedIn() const override;
    std::optional<FacebookAccessToken> currentAccessToken() const override;
    Engine::Promise<FacebookAccessToken> LogInWithReadPermissions(
        const std::vector<std::string>& permissions) override;
    void LogOut() override;
    bool CancelLogin() override;

    void Update();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace Tovu::Platform
