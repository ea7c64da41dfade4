#pragma once

#include <string>

namespace Tovu::Platform {

// Provider ids of the sign-in service's provider entries.
inline constexpr const char* kFacebookProviderId = "facebook.com";
inline constexpr const char* kAppleProviderId = "apple.com";

// Proof of a provider identity handed to the sign-in service. Holds secrets: it is never logged, and nothing
// prints it.
struct AuthCredential {
    std::string provider;
    std::string accessToken;  // Facebook
    std::string idToken;      // Apple
    std::string rawNonce;     // Apple: the nonce whose SHA-256 the ID token was requested with

    static AuthCredential Facebook(std::string accessToken) {
        AuthCredential c;
        c.provider = kFacebookProviderId;
        c.accessToken = std::move(accessToken);
        return c;
    }
    // An OAuth credential for "apple.com" from an ID token and the raw nonce (no access token).
    static AuthCredential Apple(std::string idToken, std::string rawNonce) {
        AuthCredential c;
        c.provider = kAppleProviderId;
        c.idToken = std::move(idToken);
        c.rawNonce = std::move(rawNonce);
        return c;
    }
};

}  // namespace Tovu::Platform
