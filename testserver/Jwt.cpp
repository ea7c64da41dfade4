/*
 * Builds and checks three-part HS256 tokens and keeps no state between calls. Sign joins the
 * encoded header, claims and signature with dots, and Verify splits at the same dots and
 * recomputes the HMAC over the text before the second one. Verify is a chain of early exits whose
 * order matters: form, algorithm and signature are settled before a claim is read, so a claim
 * error is reported just for tokens made with the key.
 */
#include "testserver/Jwt.h"

#include "testserver/Crypto.h"

namespace Tovu::TestServer {

using nlohmann::json;

std::string Jwt::Sign(const json& claims, std::string_view key) {
    static const std::string header = Crypto::Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
    // The signature covers the encoded text, not the JSON, so Verify can recompute it from the
    // received characters whatever the member order or spacing.
    std::string signingInput = header + "." + Crypto::Base64UrlEncode(claims.dump());
    return signingInput + "." + Crypto::Base64UrlEncode(Crypto::HmacSha256(key, signingInput));
}

Jwt::Result Jwt::Verify(std::string_view token, std::string_view key, std::string_view issuer,
                        std::int64_t nowSeconds, std::string_view audience) {
    // Starts out as Malformed, which is what the bare returns below report.
    Result result;
    if (token.size() > 8192) {
        return result;
    }
    auto firstDot = token.find('.');
    if (firstDot == std::string_view::npos) {
        return result;
    }
    auto secondDot = token.find('.', firstDot + 1);
    // Exactly two dots are required: "a.b" fails the first test, "a.b.c.d" the second.
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos) {
        return result;
    }
    auto headerText = Crypto::Base64UrlDecode(token.substr(0, firstDot));
    auto payloadText = Crypto::Base64UrlDecode(token.substr(firstDot + 1, secondDot - firstDot - 1));
    auto signature = Crypto::Base64UrlDecode(token.substr(secondDot + 1));
    if (!headerText || !payloadText || !signature) {
        return result;
    }
    // With exceptions turned off, bad JSON yields a discarded value, which is not an object and so
    // ends as Malformed.
    json header = json::parse(*headerText, nullptr, false);
    json payload = json::parse(*payloadText, nullptr, false);
    if (!header.is_object() || !payload.is_object()) {
        return result;
    }
    auto alg = header.find("alg");
    if (alg == header.end() || !alg->is_string() || *alg != "HS256") {
        result.status = Status::BadAlgorithm;
        return result;
    }
    std::string expected = Crypto::HmacSha256(key, token.substr(0, secondDot));
    if (!Crypto::ConstantTimeEquals(expected, *signature)) {
        result.status = Status::BadSignature;
        return result;
    }
    auto iss = payload.find("iss");
    if (iss == payload.end() || !iss->is_string() || *iss != issuer) {
        result.status = Status::BadIssuer;
        return result;
    }
    if (!audience.empty()) {
        auto aud = payload.find("aud");
        if (aud == payload.end() || !aud->is_string() || *aud != audience) {
            result.status = Status::BadAudience;
            return result;
        }
    }
    auto exp = payload.find("exp");
    // The limit itself is too late: with exp 200, a token passes at 199 and is Expired at 200.
    if (exp == payload.end() || !exp->is_number_integer() || exp->get<std::int64_t>() <= nowSeconds) {
        result.status = Status::Expired;
        return result;
    }
    result.status = Status::Valid;
    result.claims = std::move(payload);
    return result;
}

const char* Jwt::Describe(Status status) {
    switch (status) {
        case Status::Valid:
            return "valid";
        case Status::Malformed:
            return "malformed token";
        case Status::BadAlgorithm:
            return "unsupported algorithm";
        case Status::BadSignature:
            return "bad signature";
        case Status::BadIssuer:
            return "wrong issuer";
        case Status::BadAudience:
            return "wrong audience";
        case Status::Expired:
            return "expired";
    }
    return "invalid";
}

}  // namespace Tovu::TestServer
