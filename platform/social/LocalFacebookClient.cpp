/*
 * Gives out Facebook access tokens for identities held by a social directory and keeps the current
 * one in the stored settings. A login picks an identity, has a token issued, narrows its
 * permissions to those asked for, works out the expiry, and stores the result before settling the
 * caller's promise. The constructor restores a stored token, and the state getters check its
 * expiry against the given clock each time they are called. One shared Impl holds the state, and
 * the login's handlers refer to it weakly.
 */
#include "platform/social/LocalFacebookClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/device/Console.h"
#include "engine/device/Prefs.h"
#include "platform/social/SocialDirectoryClient.h"
#include "platform/social/SocialLoginException.h"

namespace Tovu::Platform {

using Engine::Prefs;
using Engine::Promise;
using nlohmann::json;

namespace {

constexpr const char* kProvider = "facebook.com";

// Drops anything below a millisecond, so an expiry read back from the settings can be slightly
// earlier than the one first held in memory.
std::int64_t ToUnixMs(Engine::UtcTime t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
Engine::UtcTime FromUnixMs(std::int64_t ms) {
    return Engine::UtcTime(std::chrono::milliseconds(ms));
}

}  // namespace

struct LocalFacebookClient::Impl : std::enable_shared_from_this<LocalFacebookClient::Impl> {
    // The directory client is declared before options and so copies the address before o is moved
    // away. Keep that order.
    Impl(Engine::HttpClient& http, const Engine::IClock& clock, LocalFacebookClientOptions o)
        : directory(http, clock, o.baseUrl, o.timeoutSeconds), clock(clock), options(std::move(o)) {}

    SocialDirectoryClient directory;
    const Engine::IClock& clock;
    LocalFacebookClientOptions options;
    // Only isInitialized reads this; logging in and restoring a token do not wait for Init.
    bool initialized = false;
    // May hold an expired token, so the getters go through Current instead of testing for
    // presence.
    std::optional<FacebookAccessToken> token;
    std::optional<Promise<FacebookAccessToken>> login;

    // Makes the stored setting match the token in memory, deleting it when there is none. Call it
    // after each change of the token, or a restart brings back the old login.
    void Persist() const {
        if (!token) {
            Prefs::DeleteKey(options.tokenPrefsKey);
        } else {
            Prefs::SetString(options.tokenPrefsKey, json{{"accessToken", token->tokenString},
                                                         {"userId", token->userId},
                                                         {"permissions", token->permissions},
                                                         {"expiresAtMs", ToUnixMs(token->expirationTime)}}
                                                        .dump());
        }
        Prefs::Save();
    }

    // Accepts a stored login only when it has both a token string and a user id. An expired one is
    // still loaded, and Current then hides it.
    void Restore() {
        if (!Prefs::HasKey(options.tokenPrefsKey)) {
            return;
        }
        json stored = json::parse(Prefs::GetString(options.tokenPrefsKey), nullptr, false);
        // Filled apart from the member, so a half-readable setting does not leave a partial token
        // behind.
        FacebookAccessToken t;
        if (stored.is_object()) {
            t.tokenString = stored.value("accessToken", "");
            t.userId = stored.value("userId", "");
            if (stored.contains("expiresAtMs") && stored["expiresAtMs"].is_number_integer()) {
                t.expirationTime = FromUnixMs(stored["expiresAtMs"].get<std::int64_t>());
            }
            if (stored.contains("permissions") && stored["permissions"].is_array()) {
                for (const auto& p : stored["permissions"]) {
                    if (p.is_string()) {
                        t.permissions.push_back(p.get<std::string>());
                    }
                }
            }
        }
        // Catches unparsable JSON too, since then neither field was filled. Deleting the setting
        // keeps the same error from returning at the next start.
        if (t.tokenString.empty() || t.userId.empty()) {
            Engine::Console::Error("LocalFacebookClient: the stored login cannot be read; logged out");
            Prefs::DeleteKey(options.tokenPrefsKey);
            return;
        }
        token = std::move(t);
    }

    // The comparison is strict: at the exact moment of expiry the token no longer counts.
    bool Current() const { return token && clock.UtcNow() < token->expirationTime; }

    // The identity a login picks: the stored setting, else the first configured Facebook identity.
    Promise<std::string> ChooseIdentity() {
        return directory.ChooseIdentity(kProvider, options.identityPrefsKey, "Facebook");
    }
};

LocalFacebookClient::LocalFacebookClient(Engine::HttpClient& http, const Engine::IClock& clock,
                                         LocalFacebookClientOptions options)
    : impl_(std::make_shared<Impl>(http, clock, std::move(options))) {
    // Done here so that isLoggedIn and currentAccessToken already answer correctly before Init.
    impl_->Restore();
}

LocalFacebookClient::~LocalFacebookClient() {
    CancelLogin();
}

Promise<> LocalFacebookClient::Init() {
    impl_->initialized = true;
    return Promise<>::Resolved();
}

bool LocalFacebookClient::isInitialized() const {
    return impl_->initialized;
}

bool LocalFacebookClient::isLoggedIn() const {
    return impl_->Current();
}

std::optional<FacebookAccessToken> LocalFacebookClient::currentAccessToken() const {
    // Returns a copy, or nothing once the token has expired. The expired token itself stays in
    // memory and in the settings until a login replaces it or LogOut removes it.
    return impl_->Current() ? impl_->token : std::nullopt;
}

void LocalFacebookClient::Update() {
    impl_->directory.Update();
}

Promise<FacebookAccessToken> LocalFacebookClient::LogInWithReadPermissions(
    const std::vector<std::string>& permissions) {
    // One login at a time: the second call is rejected at once and the first goes on undisturbed.
    if (impl_->login && impl_->login->IsPending()) {
        return Promise<FacebookAccessToken>::Rejected(
            SocialLoginException("a Facebook login is already in progress"));
    }
    Promise<FacebookAccessToken> result;
    impl_->login = result;
    // A strong reference in the handlers could keep Impl alive through its own pending request.
    std::weak_ptr<Impl> weak = impl_;
    impl_->ChooseIdentity()
        .Then([weak](const std::string& id) -> Promise<SocialTokenGrant> {
            auto self = weak.lock();
            if (!self) {
                throw SocialLoginCancelledException("the Facebook login was abandoned");
            }
            return self->directory.Issue(kProvider, id);
        })
        .Then(
            [weak, permissions, result](const SocialTokenGrant& grant) {
                // The caller's promise settles whatever happens here.
                try {
                    auto self = weak.lock();
                    // Stops a reply that arrives after CancelLogin from logging the user in.
                    if (!self || !result.IsPending()) {
                        return;
                    }
                    FacebookAccessToken t;
                    t.tokenString = grant.token;
                    t.userId = grant.userId;
                    // What was asked for and the identity grants; public_profile when nothing was asked for.
                    std::vector<std::string> asked =
                        permissions.empty() ? std::vector<std::string>{"public_profile"} : permissions;
                    // Keeps the order asked for and drops repeats. Asking for email, user_friends,
                    // email from an identity that grants only email gives just email. A permission
                    // that is not granted is left out and does not fail the login.
                    for (const auto& p : asked) {
                        if (std::find(grant.permissions.begin(), grant.permissions.end(), p) !=
                                grant.permissions.end() &&
                            !t.HasPermission(p)) {
                            t.permissions.push_back(p);
                        }
                    }
                    // A lifetime of zero means the reply had no usable one, and an hour is taken.
                    // Rounding down to whole milliseconds keeps the token from outliving its
                    // grant: 1.5 s becomes 1500 ms.
                    double lifetime = grant.expiresInSeconds > 0 ? grant.expiresInSeconds : 3600;
                    t.expirationTime =
                        self->clock.UtcNow() +
                        std::chrono::milliseconds(static_cast<std::int64_t>(std::floor(lifetime * 1000)));
                    // Set and stored before the promise resolves, so its handlers already see the
                    // client as logged in.
                    self->token = t;
                    self->Persist();
                    Engine::Console::Info("LocalFacebookClient: logged in");
                    result.Resolve(t);
                } catch (...) {
                    if (result.IsPending()) {
                        result.Reject(std::current_exception());
                    }
                }
            },
            [result](const std::exception_ptr& failure) {
                // After CancelLogin the promise is already settled and this does nothing.
                // Otherwise a cancelled request is reported in the login's own cancellation type,
                // and other failures keep theirs.
                if (result.IsPending()) {
                    result.Reject(Engine::IsException<Engine::OperationCanceledException>(failure)
                                      ? std::make_exception_ptr(
                                            SocialLoginCancelledException("the Facebook login was cancelled"))
                                      : failure);
                }
            });
    return result;
}

void LocalFacebookClient::LogOut() {
    impl_->token.reset();
    // With no token in memory this deletes the stored one, so the logout outlasts a restart.
    impl_->Persist();
}

bool LocalFacebookClient::CancelLogin() {
    // A handler of the rejection may destroy this client: the state is kept alive until the end.
    std::shared_ptr<Impl> keep = impl_;
    if (!keep->login || !keep->login->IsPending()) {
        return false;
    }
    Promise<FacebookAccessToken> login = *keep->login;
    keep->login.reset();
    // The caller's rejection goes first; cancelling the requests before it would let their failure
    // handler settle the promise instead.
    login.Reject(SocialLoginCancelledException("the Facebook login was cancelled"));
    keep->directory.CancelAll();
    return true;
}

}  // namespace Tovu::Platform
