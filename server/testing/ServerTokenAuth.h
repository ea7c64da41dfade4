/*
 * Answers sign-in calls with an ID token fetched over HTTP, while reporting a guest who is already
 * logged in. The logins go through GetUserToken, which posts a sign-up when no token is held and
 * afterwards returns the stored one. Linking makes no request, and signing out keeps the token.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/async/Promise.h"
#include "engine/net/HttpClient.h"
#include "server/auth/IAuthService.h"

namespace Tovu::Services::Testing {

// ID tokens from the local server's own sign-in service, for tests that play against it: one anonymous
// account, signed up on the first fetch and kept. Test code only.
class ServerTokenAuth final : public IAuthService {
public:
    // The client is held by reference and must outlive this object; base is joined to
    // "/auth/signUp" as it stands.
    ServerTokenAuth(Engine::HttpClient& http, std::string base) : http_(http), base_(std::move(base)) {}
    std::string token;
    int fetches = 0;

    bool IsLoggedIn() const override { return true; }
    bool IsGuestLoggedIn() const override { return true; }
    bool IsFacebookLoggedIn() const override { return false; }
    bool IsAppleLoggedIn() const override { return false; }
    std::optional<Platform::AuthProviderInfo> GetAppleUserInfo() const override { return std::nullopt; }
    Engine::Promise<std::string> LoginAsFacebook(const std::string&) override { return GetUserToken(false); }
    std::string PrepareAppleNonce() override { return {}; }
    Engine::Promise<std::string> LoginAsApple(const std::string&) override { return GetUserToken(false); }
    Engine::Promise<std::string> LinkWithFacebook(const std::string& t) override {
        return Engine::Promise<std::string>::Resolved(t);
    }
    Engine::Promise<std::string> LoginAsGuest() override { return GetUserToken(false); }
    Engine::Promise<std::string> GetUserToken(bool) override {
        // Counts calls, including those answered from the stored token, so it can exceed the
        // number of sign-ups.
        ++fetches;
        if (!token.empty()) {
            return Engine::Promise<std::string>::Resolved(token);
        }
        return http_.Post(base_ + "/auth/signUp", "{}", {{"Content-Type", "application/json"}}, 10)
            .Then([this](const Engine::HttpResponse& r) {
                // A body that is not JSON or has no idToken throws here, before token is set, so a
                // later call posts again.
                token = nlohmann::json::parse(r.body).at("idToken").get<std::string>();
                return token;
            });
    }
    void SignOut() override {}

private:
    Engine::HttpClient& http_;
    std::string base_;
};

}  // namespace Tovu::Services::Testing
