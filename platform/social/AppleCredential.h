#pragma once

#include <optional>
#include <string>

namespace Tovu::Platform {

// What a Sign in with Apple-like login asks for.
struct AppleLoginRequest {
    bool requestFullName = true;
    bool requestEmail = true;
    // Goes into the ID token as it is: the SHA-256 (hex) of the raw nonce the app keeps for the sign-in
    // service. At most 256 characters; empty for none.
    std::string nonce;
};

// What the login hands back. The ID token and the authorization code are secrets, and the e-mail is
// personal: none of them is ever logged.
struct AppleCredential {
    std::string userId;
    std::string idToken;
    std::string authorizationCode;
    std::optional<std::string> fullName;  // when asked for and known
    std::optional<std::string> email;     // when asked for and known
};

enum class AppleCredentialState {
    Authorized,  // this device signed in with that user id and the identity still exists
    Revoked,     // it did, but the identity is gone
    NotFound,    // this device never signed in with that user id
};

const char* AppleCredentialStateName(AppleCredentialState state);

}  // namespace Tovu::Platform
