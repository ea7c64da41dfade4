/*
 * Table-driven tests of the redactor: each row gives an input and the exact text expected, and one
 * parameterized body checks the result, the ContainsSecret answer and that a second pass changes
 * nothing. Rows that expect their input back guard against masking harmless text.
 */
#include "platform/crashlog/SecretRedactor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace Tovu::Platform {
namespace {

// A real-shaped token: {"alg":"HS256","typ":"JWT"} . {"sub":"1234567890","name":"x"} . signature.
constexpr const char* kJwt =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IngifQ."
    "SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c";

struct Case {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters and digits.
    const char* name;
    std::string input;
    std::string expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name rather than the
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SecretRedactorTable : public testing::TestWithParam<Case> {};

TEST_P(SecretRedactorTable, Redacts) {
    const auto& c = GetParam();
    EXPECT_EQ(SecretRedactor::Redact(c.input), c.expected);
    // The expected answer follows from the row itself: a secret is present exactly when the two
    // texts differ.
    EXPECT_EQ(SecretRedactor::ContainsSecret(c.input), c.input != c.expected);
    // Redacting again changes nothing.
    EXPECT_EQ(SecretRedactor::Redact(c.expected), c.expected);
}

// Some rows pin down edges of the scan. In BearerLowerCaseAndTabs the word keeps its case while
// both tabs become one space. BearerAlreadyRedacted stays put because '[' is no token character.
// In JwtAtSentenceEnd the final dot has no base64url character after it, so it stays outside the
// mask. EyjWithTwoSegmentsOnly lacks the second dot, and EyjWithEmptyPayload has nothing between
// its dots, so neither counts as a token.
INSTANTIATE_TEST_SUITE_P(
    Cases, SecretRedactorTable,
    testing::Values(
        Case{"BearerHeader", "Authorization: Bearer abc123XYZ", "Authorization: Bearer [redacted]"},
        Case{"BearerAllTokenChars", "Bearer a-b.c_d~e+f/g==", "Bearer [redacted]"},
        Case{"BearerLowerCaseAndTabs", "auth bearer\t\tsecret rest", "auth bearer [redacted] rest"},
        Case{"BearerInJson", R"({"Authorization":"Bearer s3cr3t","n":1})",
             R"({"Authorization":"Bearer [redacted]","n":1})"},
        Case{"BearerWithJwt", std::string("Bearer ") + kJwt + " done", "Bearer [redacted] done"},
        Case{"BearerWithoutToken", "Bearer", "Bearer"},
        Case{"BearerFollowedBySpaceOnly", "Bearer   ", "Bearer   "},
        Case{"BearerAlreadyRedacted", "Bearer [redacted]", "Bearer [redacted]"},
        Case{"Jwt", kJwt, "[redacted]"},
        Case{"JwtInText", std::string("token=") + kJwt + "&x=1", "token=[redacted]&x=1"},
        Case{"JwtInJson", std::string(R"({"idToken":")") + kJwt + R"(","refresh":"r"})",
             R"({"idToken":"[redacted]","refresh":"r"})"},
        Case{"UnsignedJwt", "id eyJhbGciOiJub25lIn0.eyJzdWIiOiIxIn0. end", "id [redacted] end"},
        Case{"EncryptedFiveSegments", "eyJhbGciOiJSU0EifQ.a1.b2.c3.d4 tail", "[redacted] tail"},
        Case{"TwoJwts", std::string(kJwt) + " and " + kJwt, "[redacted] and [redacted]"},
        Case{"JwtAtSentenceEnd", std::string("got ") + kJwt + ".", "got [redacted]."},
        Case{"VersionNumber", "version 1.2.3 loaded", "version 1.2.3 loaded"},
        Case{"DottedName", "a.b.c", "a.b.c"},
        Case{"FileName", "pack.v2.bundle.tar.gz", "pack.v2.bundle.tar.gz"},
        Case{"TypeName", "Tovu.Core.Logger:Initialize:", "Tovu.Core.Logger:Initialize:"},
        Case{"EyjWithTwoSegmentsOnly", "eyJhbGci.eyJzdWIi", "eyJhbGci.eyJzdWIi"},
        Case{"EyjWithoutDots", "see eyJfoo", "see eyJfoo"}, Case{"EyjWithEmptyPayload", "eyJa..c", "eyJa..c"},
        Case{"Empty", "", ""}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tovu::Platform
