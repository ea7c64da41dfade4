/*
 * Builds the nested failures that sign-in operations reject with and reads the integer code back
 * out of them: a wrapper outside, the AuthException with the code one level inside.
 */
#include "platform/auth/AuthException.h"

namespace Tovu::Platform {

std::optional<int> AuthErrorCodeOf(const std::exception_ptr& failure) {
    if (const auto* own = Engine::AsException<AuthException>(failure)) {
        return own->errorCode();
    }
    // Only one level is unwrapped; a code nested deeper gives nothing.
    if (const auto* inner = Engine::AsException<AuthException>(Engine::InnerOf(failure))) {
        return inner->errorCode();
    }
    return std::nullopt;
}

std::exception_ptr MakeAuthFailure(int errorCode, const std::string& message) {
    auto inner = std::make_exception_ptr(AuthException(errorCode, message));
    if (errorCode == AuthErrorCode::kTimeout) {
        return std::make_exception_ptr(AuthTimeoutException(message, inner));
    }
    return std::make_exception_ptr(AuthRequestException(message, inner));
}

}  // namespace Tovu::Platform
