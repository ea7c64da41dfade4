// The Apple-like provider against the local social directory, and its ID tokens through the sign-in client.
#include "platform/social/LocalAppleSignIn.h"

#include <gtest/gtest.h>

#include "platform/social/SocialTestSupport.h"

namespace Tovu::Platform {
namespace {

using Engine::Prefs;
using Testing::json;
using Testing::JwtClaims;
using Testing::SocialProvidersTest;

// Follows one raw nonce from the login to the account it creates, then checks what a login leaves
// out and what it turns away.
TEST_F(SocialProvidersTest, AppleLoginGivesAnIdTokenThatSignsInWithTheRawNonce) {
    std::string raw = Nonce::Generate();
    AppleCredential credential = AppleLogin(raw);
    EXPECT_EQ(credential.userId, "apple_2001");
    EXPECT_EQ(credential.fullName, "Erin Apple");
    EXPECT_EQ(credential.email, "erin@example.test");
    // Sixteen random bytes written as hex make 32 characters.
    EXPECT_EQ(credential.authorizationCode.size(), 32u);
    // The same nonce and identity still give a new code, because the code is drawn afresh for each
    // login.
    EXPECT_NE(AppleLogin(raw).authorizationCode, credential.authorizationCode);

    AuthResult result = Await(auth_->SignInWithCredential(AuthCredential::Apple(credential.idToken, raw)));
    EXPECT_TRUE(result.isNewUser);
    ASSERT_NE(result.user.FindProvider("apple.com"), nullptr);
    EXPECT_EQ(result.user.FindProvider("apple.com")->userId, "apple_2001");
    EXPECT_EQ(result.user.displayName, "Erin Apple");

    // Declining both fields must leave them unset even though this identity has a name and an
    // e-mail, as the first login showed.
    AppleLoginRequest quiet;
    quiet.requestFullName = false;
    quiet.requestEmail = false;
    AppleCredential bare = AppleLogin(Nonce::Generate(), quiet);
    EXPECT_FALSE(bare.fullName.has_value());
    EXPECT_FALSE(bare.email.has_value());

    AppleLoginRequest tooLong;
    // One byte over the limit of 256. The rejection is immediate, so the error is read without
    // waiting.
    tooLong.nonce = std::string(257, 'a');
    EXPECT_TRUE(Engine::IsException<SocialLoginException>(apple_->LoginWithAppleId(tooLong).error()));
}

// The token carries the hash of the nonce, while sign-in is given the raw value. A freshly
// generated nonce therefore does not match, and the same token is refused.
TEST_F(SocialProvidersTest, TheAppleIdTokenNamesTheRequestsNonce) {
    std::string raw = Nonce::Generate();
    AppleCredential credential = AppleLogin(raw);
    json claims = JwtClaims(credential.idToken);
    ASSERT_TRUE(claims.is_object());
    ASSERT_TRUE(claims.contains("nonce"));
    EXPECT_EQ(claims["nonce"], Nonce::Sha256(raw));
    auto refused = AwaitFailure(
        auth_->SignInWithCredential(AuthCredential::Apple(credential.idToken, Nonce::Generate())));
    EXPECT_EQ(AuthErrorCodeOf(refused), AuthErrorCode::kInvalidCredential);
}

// Walks through the three states: unknown before a login, authorized after it, and revoked once
// the directory lacks a remembered id.
TEST_F(SocialProvidersTest, AppleCredentialStateFollowsThisDevicesSignIns) {
    EXPECT_EQ(Await(apple_->GetCredentialState("apple_2001")), AppleCredentialState::NotFound);
    AppleLogin(Nonce::Generate());
    EXPECT_EQ(Await(apple_->GetCredentialState("apple_2001")), AppleCredentialState::Authorized);
    // The new provider has no memory of the login except the stored setting.
    MakeApple();
    EXPECT_EQ(Await(apple_->GetCredentialState("apple_2001")), AppleCredentialState::Authorized)
        << "kept across a restart";
    EXPECT_EQ(Await(apple_->GetCredentialState("apple_2002")), AppleCredentialState::NotFound);
    // A user id this device signed in with that the directory no longer has.
    Prefs::SetString("platform.social.apple.authorized", json({"apple_2001", "apple_gone"}).dump());
    EXPECT_EQ(Await(apple_->GetCredentialState("apple_gone")), AppleCredentialState::Revoked);
    // With the listing failing, the query must reject instead of reporting a state, although this
    // id is remembered.
    ArmFault({{"path", "/auth/social/identities"}, {"status", 500}});
    auto failed = AwaitFailure(apple_->GetCredentialState("apple_2001"));
    EXPECT_TRUE(Engine::IsException<SocialLoginException>(failed));
}

}  // namespace
}  // namespace Tovu::Platform
