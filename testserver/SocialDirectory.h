#pragma once

#include "testserver/Clock.h"
#include "testserver/WorldConfig.h"

#include <optional>
#include <string>

namespace Tovu::TestServer {

// Stands in for the two social sign-in providers: for each configured test identity it issues the
// credential the provider would hand the app (a Facebook access token, an Apple ID token), and it checks
// such credentials when the sign-in service or a login endpoint receives them. The credentials are HS256
// tokens under a key of their own, so they cannot be passed off as the sign-in service's ID tokens.
class SocialDirectory {
public:
    static constexpr const char* kIssuer = "tovu-local-social";

    struct Credential {
        std::string provider;
        std::string userId;
        std::string nonceHash;  // Apple: SHA-256 hex of the raw nonce, when one was given
    };

    SocialDirectory(const WorldConfig& config, std::string key, const Clock& clock)
        : config_(config), key_(std::move(key)), clock_(clock) {}

    const SocialIdentity* Find(const std::string& provider, const std::string& userId) const {
        return config_.FindIdentity(provider, userId);
    }
    // nullopt for an unknown identity. `nonceHash` (the SHA-256 hex of the sign-in's raw nonce, as a sign-in
    // request carries it) goes into the token's "nonce" claim as it is; empty leaves the claim out.
    std::optional<std::string> Issue(const std::string& provider, const std::string& userId,
                                     const std::string& nonceHash = {}) const;
    // The identity a credential names, when the credential is genuine, unexpired and of that provider.
    std::optional<Credential> Verify(const std::string& provider, const std::string& token) const;

    static constexpr std::int64_t kLifetimeSeconds = 3600;

private:
    const WorldConfig& config_;
    std::string key_;
    const Clock& clock_;
};

}  // namespace Tovu::TestServer
