/*
 * Forwards the game's Facebook calls to one shared client and reports the outcome as promises,
 * tech steps and log lines. SetClient has to come first: without a client the yes-or-no questions
 * answer false, AccessTokenString throws, and Init and Login reject. Login sorts its outcomes into
 * success, a cancel with its own exception type, and failure, which goes through LoginFailed
 * whatever its cause.
 */
#include "server/auth/FacebookUtils.h"

#include <utility>

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "platform/social/SocialLoginException.h"
#include "server/analytics/TechSteps.h"
#include "server/auth/FacebookLoginCancelledException.h"

namespace Tovu::Services {

using Core::Error::TovuException;
using Core::Logger::TovuLogger;
using Engine::Promise;

namespace {

// The static is created on first use, so the order in which other files initialise does not
// matter. It is returned by reference because SetClient assigns through it.
std::shared_ptr<Platform::IFacebookClient>& Instance() {
    static std::shared_ptr<Platform::IFacebookClient> client;
    return client;
}

void TechStep(const std::string& step) {
    Analytics::TechSteps::Send(FacebookUtils::ClassName, step);
}

// The text of a login failure: the client's message, which never carries a token.
std::string ErrorText(const std::exception_ptr& failure) {
    // Engine exceptions can be read in place. Any other kind has to be rethrown to get at its
    // text, and something that is no std::exception gets a fixed one.
    if (const auto* ours = Engine::AsException<Engine::Exception>(failure)) {
        return ours->what();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// The single exit for failed logins, so that step, error line and rejection stay together and
// carry the same text. The text may be empty.
Promise<std::string> LoginFailed(const std::string& errorText) {
    TechStep("Login - failed");
    TovuLogger::Error("FacebookUtils: error in Facebook login - " + errorText);
    return Promise<std::string>::Rejected(TovuException(errorText));
}

}  // namespace

std::shared_ptr<Platform::IFacebookClient> FacebookUtils::Client() {
    return Instance();
}

void FacebookUtils::SetClient(std::shared_ptr<Platform::IFacebookClient> client) {
    Instance() = std::move(client);
}

bool FacebookUtils::IsLoggedIn() {
    // The local copy keeps the client alive for both uses, even if SetClient replaces the shared
    // one meanwhile.
    const auto client = Client();
    return client && client->isLoggedIn();
}

std::string FacebookUtils::AccessTokenString() {
    const auto client = Client();
    auto token = client ? client->currentAccessToken() : std::nullopt;
    if (!token) {
        throw Engine::InvalidOperationException("There is no Facebook access token");
    }
    return token->tokenString;
}

std::optional<std::string> FacebookUtils::FacebookUserId() {
    const auto client = Client();
    auto token = client ? client->currentAccessToken() : std::nullopt;
    return token ? std::optional<std::string>(token->userId) : std::nullopt;
}

Promise<> FacebookUtils::Init() {
    TechStep("Init");
    TovuLogger::Breadcrumb(std::string(), std::string(ClassName), std::string("Init"));
    Promise<> result;
    Promise<> started;
    // A missing client and a client that throws are both turned into a rejected promise, so
    // callers have one way of failing to handle.
    try {
        const auto client = Client();
        if (!client) {
            throw Engine::InvalidOperationException("No Facebook client is set");
        }
        started = client->Init();
    } catch (...) {
        TovuLogger::Error(std::current_exception());
        return Promise<>::Rejected(std::current_exception());
    }
    // The handlers hold copies of result that share its state with the promise returned below.
    // Progress goes out before Resolve, while the promise is still pending.
    started.Done(
        [result] {
            TechStep("Init Completed");
            TovuLogger::Log("FacebookUtils: Facebook initialized");
            result.ReportProgress(100);
            result.Resolve();
        },
        [result](const std::exception_ptr& e) {
            TovuLogger::Error(e);
            result.Reject(e);
        });
    return result;
}

Promise<std::string> FacebookUtils::Login(const std::vector<std::string>& permissions) {
    TechStep("Login");
    const auto client = Client();
    if (!client) {
        return LoginFailed("No Facebook client is set");
    }
    Promise<Platform::FacebookAccessToken> login;
    try {
        login = client->LogInWithReadPermissions(permissions);
    } catch (...) {
        return LoginFailed(ErrorText(std::current_exception()));
    }
    return login.Then(
        [](const Platform::FacebookAccessToken& token) -> Promise<std::string> {
            // The dialog can end without an error and still give no token. That counts as a
            // failure with an empty message, not as a success with an empty string.
            if (token.tokenString.empty()) {
                return LoginFailed("");
            }
            TechStep("Login - success");
            return Promise<std::string>::Resolved(token.tokenString);
        },
        [](const std::exception_ptr& failure) -> Promise<std::string> {
            // Tested before the general failure, or a closed dialog would be reported as "Login -
            // failed" with a TovuException.
            if (Engine::IsException<Platform::SocialLoginCancelledException>(failure)) {
                TechStep("Login - cancelled");
                TovuLogger::Error("FacebookUtils: Facebook login Cancelled");
                return Promise<std::string>::Rejected(FacebookLoginCancelledException());
            }
            return LoginFailed(ErrorText(failure));
        });
}

bool FacebookUtils::HasUserFriendsPermission() {
    const auto client = Client();
    auto token = client ? client->currentAccessToken() : std::nullopt;
    return token && HasPermission(*token, UserFriendsPermission);
}

bool FacebookUtils::HasPermission(const Platform::FacebookAccessToken& token, const std::string& permission) {
    return token.HasPermission(permission);
}

void FacebookUtils::Logout() {
    if (const auto client = Client()) {
        client->LogOut();
    }
}

}  // namespace Tovu::Services
