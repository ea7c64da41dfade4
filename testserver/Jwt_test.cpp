/*
 * Runs Jwt::Verify over tokens from Jwt::Sign and over ones put together by hand, then checks the
 * Crypto helpers beneath them. Time is an argument in seconds, so the tests pick 150 or 200
 * against an `exp` of 200 and need no clock.
 */
#include "testserver/Jwt.h"
#include "testserver/Crypto.h"

#include <gtest/gtest.h>

namespace Tovu::TestServer {
namespace {

using nlohmann::json;

const char* kKey = "key-one";
const json kClaims = {{"iss", "tovu-local-auth"}, {"sub", "u1"}, {"iat", 100}, {"exp", 200}};

// Encodes one segment, so that a test can build a header or payload that Sign would not produce.
std::string Part(const std::string& text) {
    return Crypto::Base64UrlEncode(text);
}

TEST(JwtTest, SignedTokenVerifiesWithItsClaims) {
    auto result = Jwt::Verify(Jwt::Sign(kClaims, kKey), kKey, "tovu-local-auth", 150);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.claims["sub"], "u1");
}

TEST(JwtTest, RefusesForgedAndOutdatedTokens) {
    std::string good = Jwt::Sign(kClaims, kKey);
    // Cuts out the middle part: in "h.p.s" the dots are at 1 and 3, so it takes 3 - 1 - 1 = 1
    // character from position 2.
    std::string payload = good.substr(good.find('.') + 1, good.rfind('.') - good.find('.') - 1);
    std::string signature = good.substr(good.rfind('.') + 1);
    json otherClaims = kClaims;
    otherClaims["sub"] = "admin";
    struct Case {
        const char* name;
        std::string token;
        std::int64_t now;
        Jwt::Status expected;
    };
    // The expected status shows which check stops each token. The swapped payload keeps the good
    // signature, which no longer fits the signed text. The "none" token has an empty third part,
    // passes the form check and falls at the algorithm.
    const Case cases[] = {
        {"other key", Jwt::Sign(kClaims, "key-two"), 150, Jwt::Status::BadSignature},
        {"payload swapped",
         Part(R"({"alg":"HS256","typ":"JWT"})") + "." + Part(otherClaims.dump()) + "." + signature, 150,
         Jwt::Status::BadSignature},
        {"alg none", Part(R"({"alg":"none"})") + "." + payload + ".", 150, Jwt::Status::BadAlgorithm},
        {"alg HS512", Part(R"({"alg":"HS512"})") + "." + payload + "." + signature, 150,
         Jwt::Status::BadAlgorithm},
        {"expired", good, 200, Jwt::Status::Expired},
        {"two parts", "abc.def", 150, Jwt::Status::Malformed},
        {"four parts", good + ".x", 150, Jwt::Status::Malformed},
        {"not base64", "a*b.c.d", 150, Jwt::Status::Malformed},
        {"empty", "", 150, Jwt::Status::Malformed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Jwt::Verify(c.token, kKey, "tovu-local-auth", c.now).status, c.expected) << c.name;
    }
}

TEST(JwtTest, IssuerAudienceAndExpiryMustBePresentAndRight) {
    EXPECT_EQ(Jwt::Verify(Jwt::Sign(kClaims, kKey), kKey, "someone-else", 150).status,
              Jwt::Status::BadIssuer);
    json noExp = kClaims;
    noExp.erase("exp");
    // A token without `exp` is refused as Expired instead of lasting for ever.
    EXPECT_EQ(Jwt::Verify(Jwt::Sign(noExp, kKey), kKey, "tovu-local-auth", 150).status, Jwt::Status::Expired);
    json withAud = kClaims;
    withAud["aud"] = "facebook.com";
    EXPECT_EQ(Jwt::Verify(Jwt::Sign(withAud, kKey), kKey, "tovu-local-auth", 150, "apple.com").status,
              Jwt::Status::BadAudience);
    EXPECT_TRUE(Jwt::Verify(Jwt::Sign(withAud, kKey), kKey, "tovu-local-auth", 150, "facebook.com").ok());
}

TEST(CryptoTest, Base64UrlRoundTripsAndRefusesOtherAlphabets) {
    // Lengths 0 to 4 cover every remainder of Base64's three-byte groups.
    for (std::string text : {"", "f", "fo", "foo", "foob", "\xff\xfe\x00z"}) {
        EXPECT_EQ(Crypto::Base64UrlDecode(Crypto::Base64UrlEncode(text)), text);
    }
    // "+" and "/" belong to the ordinary alphabet; the URL one has "-" and "_" instead.
    EXPECT_FALSE(Crypto::Base64UrlDecode("ab+/").has_value());
    // Five characters cannot encode whole bytes: the fifth adds just six bits.
    EXPECT_FALSE(Crypto::Base64UrlDecode("abcde").has_value());
    EXPECT_EQ(Crypto::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(Crypto::ConstantTimeEquals("same", "same"));
    EXPECT_FALSE(Crypto::ConstantTimeEquals("same", "sane"));
    EXPECT_FALSE(Crypto::ConstantTimeEquals("same", "sam"));
}

}  // namespace
}  // namespace Tovu::TestServer
