#pragma once

#include <exception>
#include <optional>
#include <string>

#include "engine/base/Exception.h"

namespace Tovu::Platform {

// Error codes of the sign-in service. The first group is what the service itself answers; the second is what
// the client reports for failures that never reached an answer.
struct AuthErrorCode {
    // The credential belongs to another account.
    static constexpr int kCredentialAlreadyInUse = 10;
    static constexpr int kInvalidCredential = 11;
    // The refresh token is unknown (the account was deleted or the session ended): the user is signed out.
    static constexpr int kInvalidRefreshToken = 12;
    static constexpr int kBadRequest = 13;
    static constexpr int kUnknownIdentity = 14;
    // The account has an identity of this provider already.
    static constexpr int kProviderAlreadyLinked = 15;
    // The ID token sent with the request was refused.
    static constexpr int kUnauthorized = 4010;

    // No user is signed in.
    static constexpr int kNoSignedInUser = 1;
    // Re-authentication with a credential of another account.
    static constexpr int kUserMismatch = 2;
    static constexpr int kNetworkError = 3;
    static constexpr int kTimeout = 4;
    // A reply that is not what the service sends (not JSON, members missing).
    static constexpr int kMalformedReply = 5;
    // An error status without an error code of the service.
    static constexpr int kServerError = 6;
    // The request was abandoned: the client went away, or the user signed out or changed while it ran.
    static constexpr int kCancelled = 7;
};

// The sign-in service's own failure, with its integer code. It is never thrown on its own: it is the inner
// exception of the AuthRequestException (or AuthTimeoutException) that an operation rejects with, so callers
// look at the inner exception to tell the cases apart. Messages never carry tokens or nonces.
class AuthException final : public Engine::Exception {
public:
    AuthException(int errorCode, std::string message)
        : Exception(std::move(message)), errorCode_(errorCode) {}

    int errorCode() const { return errorCode_; }
    std::string TypeName() const override { return "AuthException"; }

private:
    int errorCode_;
};

// What a failed sign-in operation rejects with; its inner exception is the AuthException with the code.
TOVU_DECLARE_EXCEPTION(AuthRequestException, Engine::Exception);
// What an operation rejects with when the service did not answer in time; inner AuthException kTimeout.
TOVU_DECLARE_EXCEPTION(AuthTimeoutException, Engine::TimeoutException);

// The code of the AuthException that `failure` is or wraps as its inner exception; nothing otherwise.
std::optional<int> AuthErrorCodeOf(const std::exception_ptr& failure);

// A rejection of a sign-in operation: the wrapper (a timeout one for kTimeout) around AuthException.
std::exception_ptr MakeAuthFailure(int errorCode, const std::string& message);

}  // namespace Tovu::Platform
