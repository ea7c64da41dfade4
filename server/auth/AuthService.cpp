/*
 * Runs sign-in operations on the client held by FirebaseUtils and turns their outcomes into
 * promises of a token string. Operations go through Call, which makes a missing client or a throw
 * a rejection, and guest, Facebook and Apple sign-ins then share TokenAfterSignIn to fetch the ID
 * token. Linking takes another path: success re-authenticates and yields the Facebook access
 * token, while a credential already in use leads to a new sign-in that still ends in a rejection.
 * For Apple, PrepareAppleNonce must come before each LoginAsApple, because an attempt uses up the
 * stored nonce.
 */
#include "server/auth/AuthService.h"

#include <memory>
#include <typeinfo>
#include <utility>

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "platform/auth/AuthException.h"
#include "platform/auth/Nonce.h"
#include "server/analytics/TechSteps.h"
#include "server/auth/FacebookAccountAlreadyLinkedException.h"
#include "server/auth/FirebaseUtils.h"

namespace Tovu::Services {

using Core::Error::TovuException;
using Core::Logger::TovuLogger;
using Engine::Promise;
using Platform::AuthCredential;
using Platform::AuthErrorCode;
using Platform::AuthResult;
using Platform::AuthUser;
using Platform::IAuthClient;

namespace {

// Step names are fixed texts: no token, nonce or user data ever goes into one.
void TechStep(const char* step) {
    try {
        Analytics::TechSteps::Send(AuthService::kFullTypeName, step);
    } catch (...) {
        // Reporting a step must never stop a sign-in.
    }
}

// Null both when no client is set and when nobody is signed in, so callers need one check. The
// user is borrowed from the client: read it at once and do not keep the pointer.
const AuthUser* CurrentUser() {
    const auto auth = FirebaseUtils::Auth();
    return auth ? auth->currentUser() : nullptr;
}

bool HasProvider(const char* providerId) {
    const AuthUser* user = CurrentUser();
    return user != nullptr && user->HasProvider(providerId);
}

std::exception_ptr NoClient() {
    return std::make_exception_ptr(Engine::InvalidOperationException("No sign-in client is set"));
}

// A promise of the client's operation; a throw of the client becomes the rejection.
template <class T, class F>
Promise<T> Call(F&& operation) {
    // The operation runs before Call returns, which is why callers' lambdas may capture a local
    // credential by reference. Handlers chained afterwards may run later and must capture by
    // value.
    const auto auth = FirebaseUtils::Auth();
    if (!auth) {
        return Promise<T>::Rejected(NoClient());
    }
    try {
        return operation(*auth);
    } catch (...) {
        return Promise<T>::Rejected(std::current_exception());
    }
}

// The failure's own message (the sign-in client's messages never carry a token or nonce).
std::string FailureText(const std::exception_ptr& failure) {
    try {
        // An exception_ptr can be read only by throwing it again. It must not be null, as
        // rethrowing a null pointer is undefined.
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// A cancellation can come in two forms: the sign-in service's own error code or the engine's
// general cancellation exception.
bool IsCancellation(const std::exception_ptr& failure) {
    return Platform::AuthErrorCodeOf(failure) == AuthErrorCode::kCancelled ||
           Engine::IsException<Engine::OperationCanceledException>(failure);
}

// The ID token of the signed-in user, with the steps "GetUserToken" and "GetUserToken success" or "failed".
// The token itself is written nowhere.
Promise<std::string> FetchUserToken(bool forceRefresh) {
    TechStep("GetUserToken");
    return Call<std::string>([forceRefresh](IAuthClient& auth) {
               // Checked inside the operation, so a missing user takes the same failure handler as
               // other errors and "GetUserToken failed" is reported.
               if (auth.currentUser() == nullptr) {
                   return Promise<std::string>::Rejected(
                       Platform::MakeAuthFailure(AuthErrorCode::kNoSignedInUser, "No user is signed in"));
               }
               return auth.GetIdToken(forceRefresh);
           })
        .Then(
            [](const std::string& token) -> Promise<std::string> {
                TechStep("GetUserToken success");
                TovuLogger::Log("AuthService: successfully fetched user token");
                return Promise<std::string>::Resolved(token);
            },
            [](const std::exception_ptr& failure) -> Promise<std::string> {
                TechStep("GetUserToken failed");
                // The failure is passed on unchanged; returning normally from this handler would
                // turn it into a success.
                return Promise<std::string>::Rejected(failure);
            });
}

// The tail every sign-in shares: step "<name> success" and then the ID token.
Promise<std::string> TokenAfterSignIn(const char* successStep) {
    // A guest sign-in that works reports "LoginAsGuest", "LoginAsGuest success", "GetUserToken"
    // and "GetUserToken success", in that order. If only the token fetch fails, the promise
    // rejects although the user stays signed in, since nothing here signs out.
    TechStep(successStep);
    return FetchUserToken(false);
}

}  // namespace

bool AuthService::IsLoggedIn() const {
    return CurrentUser() != nullptr;
}

// Being signed in is not enough: the user must also be marked anonymous.
bool AuthService::IsGuestLoggedIn() const {
    const AuthUser* user = CurrentUser();
    return user != nullptr && user->isAnonymous;
}

// Looks for an entry among the user's providers, so an account with both Facebook and Apple
// entries answers true here and in IsAppleLoggedIn.
bool AuthService::IsFacebookLoggedIn() const {
    return HasProvider(Platform::kFacebookProviderId);
}

bool AuthService::IsAppleLoggedIn() const {
    return HasProvider(Platform::kAppleProviderId);
}

std::optional<Platform::AuthProviderInfo> AuthService::GetAppleUserInfo() const {
    return FirebaseUtils::GetProviderUserInfo(Platform::kAppleProviderId);
}

Promise<std::string> AuthService::LoginAsGuest() {
    TechStep("LoginAsGuest");
    // Handlers take no pointer to the service: everything they need is reached through FirebaseUtils.
    return Call<AuthResult>([](IAuthClient& auth) { return auth.SignInAnonymously(); })
        .Then(
            [](const AuthResult&) -> Promise<std::string> {
                // The sign-in result is not needed, because the token is read from the client's
                // current user.
                return TokenAfterSignIn("LoginAsGuest success");
            },
            [](const std::exception_ptr& failure) -> Promise<std::string> {
                TechStep("LoginAsGuest failed");
                return Promise<std::string>::Rejected(failure);
            });
}

Promise<std::string> AuthService::LoginAsFacebook(const std::string& accessToken) {
    TechStep("LoginAsFacebook");
    TovuLogger::Log("AuthService: Login as Facebook");
    const AuthCredential credential = AuthCredential::Facebook(accessToken);
    return Call<AuthResult>(
               [&credential](IAuthClient& auth) { return auth.SignInWithCredential(credential); })
        .Then(
            [](const AuthResult&) -> Promise<std::string> {
                return TokenAfterSignIn("LoginAsFacebook success");
            },
            [](const std::exception_ptr& failure) -> Promise<std::string> {
                TechStep("LoginAsFacebook failed");
                return Promise<std::string>::Rejected(failure);
            });
}

// Keeps the raw nonce and returns its SHA-256 hash, which goes into the request to Apple. A second
// call replaces the first nonce: after preparing A and then B, LoginAsApple uses B, and an ID
// token requested with A's hash no longer matches.
std::string AuthService::PrepareAppleNonce() {
    appleRawNonce_ = GenerateNonce();
    return Platform::Nonce::Sha256(*appleRawNonce_);
}

Promise<std::string> AuthService::LoginAsApple(const std::string& appleIdToken) {
    TechStep("LoginAsApple");
    // The nonce is spent by this attempt whatever its outcome, so an ID token can be used once.
    std::optional<std::string> rawNonce = std::exchange(appleRawNonce_, std::nullopt);
    // Also the end of a second LoginAsApple without a new PrepareAppleNonce. The client is not
    // contacted.
    if (!rawNonce) {
        TechStep("LoginAsApple failed");
        const std::string message = "Apple sign-in needs a nonce prepared before the provider request";
        TovuLogger::Error("SignInWithCredentialAsync encountered an error: " + message);
        return Promise<std::string>::Rejected(Engine::InvalidOperationException(message));
    }
    // The service gets the raw nonce so that it can hash it and compare the result with the hash
    // inside the ID token.
    const AuthCredential credential = AuthCredential::Apple(appleIdToken, std::move(*rawNonce));
    return Call<AuthResult>(
               [&credential](IAuthClient& auth) { return auth.SignInWithCredential(credential); })
        .Then(
            [](const AuthResult& result) -> Promise<std::string> {
                // The e-mail is personal data and stays out; the display name and uid identify the account.
                TovuLogger::Log("User signed in successfully: " + result.user.displayName + " (" +
                                result.user.uid + ")");
                return TokenAfterSignIn("LoginAsApple success");
            },
            [](const std::exception_ptr& failure) -> Promise<std::string> {
                // A user backing out is kept apart from an error: it has its own step and a fixed
                // message, with the original failure as the inner exception. Other failures are
                // passed on as they are.
                if (IsCancellation(failure)) {
                    TechStep("LoginAsApple cancel");
                    TovuLogger::Error(kAppleCancelledMessage);
                    return Promise<std::string>::Rejected(TovuException(kAppleCancelledMessage, failure));
                }
                TechStep("LoginAsApple failed");
                TovuLogger::Error("SignInWithCredentialAsync encountered an error: " + FailureText(failure));
                return Promise<std::string>::Rejected(failure);
            });
}

// On success this resolves with the Facebook access token that was passed in, not with an ID token
// as the sign-ins do. It reports no tech steps of its own.
Promise<std::string> AuthService::LinkWithFacebook(const std::string& accessToken) {
    const AuthCredential credential = AuthCredential::Facebook(accessToken);
    return Call<AuthResult>([&credential](IAuthClient& auth) { return auth.LinkWithCredential(credential); })
        .Then(
            [accessToken](const AuthResult&) -> Promise<std::string> {
                TovuLogger::Log("Linking guest to facebook");
                return ReAuthenticateWithFacebook(accessToken);
            },
            [credential](const std::exception_ptr& failure) -> Promise<std::string> {
                // The same text is logged on both outcomes, so this line alone does not tell
                // whether the link worked.
                TovuLogger::Log("Linking guest to facebook");
                if (IsCredentialsAlreadyInUseException(failure)) {
                    return ReLoginAsFacebook(credential, failure);
                }
                return Promise<std::string>::Rejected(failure);
            });
}

Promise<std::string> AuthService::ReLoginAsFacebook(const AuthCredential& credential,
                                                    const std::exception_ptr& linkFailure) {
    return Call<AuthResult>([&credential](IAuthClient& auth) {
               // The guest session ends before the sign-in, so it is gone even if the sign-in then
               // fails.
               auth.SignOut();
               return auth.SignInWithCredential(credential);
           })
        .Then([linkFailure](const AuthResult&) -> Promise<std::string> {
            // Rejects although the sign-in worked: the client now holds the account that owns the
            // credential. Callers recognise this case by the exception type.
            return Promise<std::string>::Rejected(
                Social::FacebookAccountAlreadyLinkedException(kAlreadyLinkedMessage, linkFailure));
        });
}

Promise<std::string> AuthService::ReAuthenticateWithFacebook(const std::string& accessToken) {
    const AuthCredential credential = AuthCredential::Facebook(accessToken);
    // The refreshed user is ignored; the promise only waits for the check and then hands back the
    // given access token.
    return Call<AuthUser>([&credential](IAuthClient& auth) { return auth.Reauthenticate(credential); })
        .Then([accessToken](const AuthUser&) { return accessToken; });
}

Promise<std::string> AuthService::GetUserToken(bool forceRefresh) {
    return FetchUserToken(forceRefresh);
}

// The step is reported even without a client, in which case nothing else happens.
void AuthService::SignOut() {
    TechStep("SignOut");
    if (const auto auth = FirebaseUtils::Auth()) {
        auth->SignOut();
    }
}

bool AuthService::IsCredentialsAlreadyInUseException(const std::exception_ptr& failure) {
    // Looks exactly one level in: an AuthException passed directly, without a wrapper, does not
    // count.
    const std::exception_ptr inner = Engine::InnerOf(failure);
    const auto* service = Engine::AsException<Platform::AuthException>(inner);
    // Demands the exact type, because AsException alone could also accept a class derived from
    // AuthException.
    if (service == nullptr || typeid(*service) != typeid(Platform::AuthException)) {
        return false;
    }
    return service->errorCode() == AuthErrorCode::kCredentialAlreadyInUse ||
           service->errorCode() == AuthErrorCode::kProviderAlreadyLinked;
}

std::string AuthService::GenerateNonce() {
    return Platform::Nonce::Generate();
}

}  // namespace Tovu::Services
