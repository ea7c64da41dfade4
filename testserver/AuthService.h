#pragma once

#include "testserver/SocialDirectory.h"
#include "testserver/World.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Tovu::TestServer {

// The local sign-in service ("/auth/..."): anonymous sign-up, sign-in with a provider credential from the
// social directory, linking, ID-token refresh and deletion. ID tokens are HS256 JWTs signed with the
// server's secret; refresh tokens are random and kept only as SHA-256 hashes.
//
// Error codes of its 400 replies ({"errorCode": n, "message": text}): 10 the credential belongs to another
// account, 15 the provider is already linked to this account, 11 invalid credential, 12 invalid refresh
// token, 13 bad request body, 14 unknown provider or identity. A missing or bad bearer token is 401 4010.
class AuthService {
public:
    static constexpr const char* kIssuer = "tovu-local-auth";
    static constexpr int kCredentialInUse = 10;
    static constexpr int kInvalidCredential = 11;
    static constexpr int kInvalidRefreshToken = 12;
    static constexpr int kBadRequest = 13;
    static constexpr int kUnknownIdentity = 14;
    static constexpr int kProviderAlreadyLinked = 15;

    struct Caller {
        std::string uid;
        std::string provider;
    };

    AuthService(std::string secret, std::int64_t tokenLifetimeSeconds, const SocialDirectory& social)
        : secret_(std::move(secret)), lifetime_(tokenLifetimeSeconds), social_(social) {}

    // The caller named by an "Authorization: Bearer" header value: signature, issuer and expiry are
    // checked, and the account must still exist.
    std::optional<Caller> Authenticate(const std::string& authorizationHeader, const World& world) const;
    std::string IssueIdToken(const std::string& uid, const std::string& provider,
                             std::int64_t nowSeconds) const;

    bool Handles(const std::string& path) const { return path.rfind("/auth/", 0) == 0; }
    // Runs one sign-in request inside the world's open transaction; throws ApiError for refusals.
    nlohmann::json Handle(const std::string& method, const std::string& path, const nlohmann::json& body,
                          const std::string& authorizationHeader, World& world) const;

private:
    nlohmann::json Session(World& world, Account& account, const std::string& provider, bool isNewUser) const;
    SocialDirectory::Credential ReadCredential(const nlohmann::json& body) const;
    Caller RequireCaller(const std::string& authorizationHeader, const World& world) const;

    std::string secret_;
    std::int64_t lifetime_;
    const SocialDirectory& social_;
};

}  // namespace Tovu::TestServer
