#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Tovu::TestServer {

// HS256 JSON Web Tokens. Only the one algorithm is accepted when verifying: a token whose header names
// another ("none" among them) is refused, so a forged header cannot switch the check off.
class Jwt {
public:
    enum class Status { Valid, Malformed, BadAlgorithm, BadSignature, BadIssuer, BadAudience, Expired };

    struct Result {
        Status status = Status::Malformed;
        nlohmann::json claims;
        bool ok() const { return status == Status::Valid; }
    };

    static std::string Sign(const nlohmann::json& claims, std::string_view key);

    // Checks the form, the algorithm, the signature (in constant time), `iss` and, when `audience` is not
    // empty, `aud`, then `exp` (seconds) against nowSeconds. `exp` must be present and be an integer.
    static Result Verify(std::string_view token, std::string_view key, std::string_view issuer,
                         std::int64_t nowSeconds, std::string_view audience = {});

    static const char* Describe(Status status);
};

}  // namespace Tovu::TestServer
