/*
 * Turns a configured identity into a signed one-hour token, and a token back into that identity.
 * Issue signs the claims with the directory's key, and Verify checks a token against the same key
 * and issuer with the provider as audience, so a token issued for one provider is refused for
 * another. Both look the identity up in the configuration and give nullopt when it is missing.
 */
#include "testserver/SocialDirectory.h"

#include "testserver/Crypto.h"
#include "testserver/Jwt.h"

namespace Tovu::TestServer {

std::optional<std::string> SocialDirectory::Issue(const std::string& provider, const std::string& userId,
                                                  const std::string& nonceHash) const {
    if (Find(provider, userId) == nullptr) {
        return std::nullopt;
    }
    std::int64_t now = clock_.NowSeconds();
    nlohmann::json claims = {{"iss", kIssuer},
                             {"aud", provider},
                             {"sub", userId},
                             {"iat", now},
                             {"exp", now + kLifetimeSeconds},
                             {"jti", Crypto::RandomHex(8)}};
    if (!nonceHash.empty()) {
        claims["nonce"] = nonceHash;
    }
    return Jwt::Sign(claims, key_);
}

std::optional<SocialDirectory::Credential> SocialDirectory::Verify(const std::string& provider,
                                                                   const std::string& token) const {
    auto result = Jwt::Verify(token, key_, kIssuer, clock_.NowSeconds(), provider);
    if (!result.ok()) {
        return std::nullopt;
    }
    // A good signature is not enough: the subject must be a string and name an identity configured
    // for this provider.
    auto sub = result.claims.find("sub");
    if (sub == result.claims.end() || !sub->is_string() ||
        Find(provider, sub->get<std::string>()) == nullptr) {
        return std::nullopt;
    }
    Credential credential{provider, sub->get<std::string>(), {}};
    if (auto nonce = result.claims.find("nonce"); nonce != result.claims.end() && nonce->is_string()) {
        credential.nonceHash = nonce->get<std::string>();
    }
    return credential;
}

}  // namespace Tovu::TestServer
