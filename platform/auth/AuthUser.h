#pragma once

#include <string>
#include <vector>

namespace Tovu::Platform {

// One provider identity linked to the signed-in account.
struct AuthProviderInfo {
    std::string providerId;  // "facebook.com", "apple.com"
    std::string userId;      // the provider's id of the person
    std::string displayName;
    std::string email;

    bool operator==(const AuthProviderInfo&) const = default;
};

// The signed-in user as the sign-in service describes it.
struct AuthUser {
    std::string uid;
    bool isAnonymous = false;
    // The first non-empty display name of the provider entries; empty for a guest.
    std::string displayName;
    // The provider the current session was signed in with: "anonymous", "facebook.com", "apple.com".
    std::string signInProvider;
    std::vector<AuthProviderInfo> providerData;

    // The first provider entry with this provider id, or null.
    const AuthProviderInfo* FindProvider(const std::string& providerId) const {
        for (const auto& p : providerData) {
            if (p.providerId == providerId) {
                return &p;
            }
        }
        return nullptr;
    }
    bool HasProvider(const std::string& providerId) const { return FindProvider(providerId) != nullptr; }

    bool operator==(const AuthUser&) const = default;
};

// The outcome of a sign-in or link.
struct AuthResult {
    AuthUser user;
    // The service made a new account for this sign-in.
    bool isNewUser = false;
};

}  // namespace Tovu::Platform
