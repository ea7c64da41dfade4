// The sign-in service: sign-up, provider sign-in through the social directory, linking, refresh, delete.
#include "testserver/Crypto.h"
#include "testserver/ServerTestSupport.h"

namespace Tovu::TestServer::Testing {
namespace {

// Adds nothing to ServerTest; it gives these tests a suite name of their own.
class AuthTest : public ServerTest {};

TEST_F(AuthTest, SignUpGivesAnAnonymousSessionWithASignedIdToken) {
    auto reply = Post("/auth/signUp");
    ASSERT_EQ(reply.status, 200);
    for (const char* member : {"uid", "idToken", "refreshToken", "expiresAt"}) {
        EXPECT_TRUE(reply.body[member].is_string()) << member;
    }
    EXPECT_EQ(reply.body["expiresIn"], 3600);
    EXPECT_TRUE(reply.body["isAnonymous"].get<bool>());
    EXPECT_EQ(reply.body["providers"], json::array());
    // Verifying with the server's secret at the start time checks signature, issuer and expiry
    // together, independently of the server's own Authenticate.
    auto claims =
        Jwt::Verify(reply.body["idToken"].get<std::string>(), kSecret, "tovu-local-auth", kStartMs / 1000);
    ASSERT_TRUE(claims.ok());
    EXPECT_EQ(claims.claims["sub"], reply.body["uid"]);
    EXPECT_EQ(claims.claims["provider"], "anonymous");
    // Exact equality holds only because the test clock stands still at kStartMs; the expiry is the
    // issue time plus the 3600 seconds of expiresIn.
    EXPECT_EQ(claims.claims["exp"], kStartMs / 1000 + 3600);
}

TEST_F(AuthTest, ProviderSignInCreatesTheAccountOnceAndFindsItAgain) {
    Session first = SignInFacebook("fb_1001");
    Session second = SignInFacebook("fb_1001");
    EXPECT_EQ(first.uid, second.uid);
    auto claims = Jwt::Verify(second.idToken, kSecret, "tovu-local-auth", kStartMs / 1000);
    EXPECT_EQ(claims.claims["provider"], "facebook.com");
    // This token is bound to a nonce, so the sign-in below must send the same raw value. The
    // identity is new to the world, hence isNewUser.
    std::string appleToken = SocialToken("apple.com", "apple_2001", "raw-nonce-1");
    auto apple = Post("/auth/signIn",
                      {{"provider", "apple.com"}, {"idToken", appleToken}, {"rawNonce", "raw-nonce-1"}});
    ASSERT_EQ(apple.status, 200) << apple.text;
    EXPECT_TRUE(apple.body["isNewUser"].get<bool>());
    EXPECT_EQ(apple.body["providers"], json::array({"apple.com"}));
}

TEST_F(AuthTest, BadCredentialsAreRefusedWithTheirCodes) {
    // Both tokens are genuine, so the cases that use them fail because of the provider or nonce
    // sent along and not because of a broken token.
    std::string facebook = SocialToken("facebook.com", "fb_1001");
    std::string apple = SocialToken("apple.com", "apple_2001", "nonce-a");
    struct Case {
        const char* name;
        json body;
        int code;
    };
    // The codes also pin the order of the checks: "unknown provider" brings a genuine token and
    // still gets 14, since the provider is tested first. Code 13 means that a required member is
    // absent, and 11 that the credential was read but did not hold.
    const Case cases[] = {
        {"made-up token", {{"provider", "facebook.com"}, {"accessToken", "abc"}}, 11},
        {"facebook token as apple", {{"provider", "apple.com"}, {"idToken", facebook}}, 11},
        {"nonce mismatch", {{"provider", "apple.com"}, {"idToken", apple}, {"rawNonce", "nonce-b"}}, 11},
        {"nonce missing", {{"provider", "apple.com"}, {"idToken", apple}}, 11},
        {"unknown provider", {{"provider", "google.com"}, {"accessToken", facebook}}, 14},
        {"no credential", {{"provider", "facebook.com"}}, 13},
        {"no provider", json::object(), 13},
    };
    for (const auto& c : cases) {
        auto reply = Post("/auth/signIn", c.body);
        EXPECT_EQ(reply.status, 400) << c.name;
        EXPECT_EQ(reply.ErrorCode(), c.code) << c.name;
    }
    EXPECT_EQ(Post("/auth/social/token", {{"provider", "facebook.com"}, {"id", "fb_nobody"}}).ErrorCode(),
              14);
}

TEST_F(AuthTest, LinkingRefusesAnIdentityOfAnotherAccountWith10AndASecondLinkWith15) {
    // This sign-in gives fb_1002 an owner; without it the guest's first link would succeed instead
    // of returning 10.
    Session other = SignInFacebook("fb_1002");
    Session guest = SignUp();
    auto inUse = Post("/auth/link",
                      {{"provider", "facebook.com"}, {"accessToken", SocialToken("facebook.com", "fb_1002")}},
                      guest.idToken);
    EXPECT_EQ(inUse.status, 400);
    EXPECT_EQ(inUse.ErrorCode(), 10);

    // The refused attempt must have left the guest without a Facebook identity, or this link would
    // get 15.
    auto linked = Post(
        "/auth/link", {{"provider", "facebook.com"}, {"accessToken", SocialToken("facebook.com", "fb_1004")}},
        guest.idToken);
    ASSERT_EQ(linked.status, 200) << linked.text;
    EXPECT_EQ(linked.body["uid"], guest.uid);
    EXPECT_FALSE(linked.body["isAnonymous"].get<bool>());
    EXPECT_EQ(linked.body["providers"], json::array({"facebook.com"}));

    // No account in this test owns fb_1003, so the refusal can come only from the Facebook
    // identity the guest already has.
    auto again = Post("/auth/link",
                      {{"provider", "facebook.com"}, {"accessToken", SocialToken("facebook.com", "fb_1003")}},
                      guest.idToken);
    EXPECT_EQ(again.ErrorCode(), 15);
    // Signing in with the linked identity now reaches the guest's account.
    EXPECT_EQ(SignInFacebook("fb_1004").uid, guest.uid);
    // The made-up token would give 11 if it were read, so the 401 shows that the missing bearer
    // token is noticed first.
    EXPECT_EQ(Post("/auth/link", {{"provider", "facebook.com"}, {"accessToken", "x"}}).status, 401);
    (void)other;
}

TEST_F(AuthTest, RefreshIssuesANewIdTokenOnlyForAKnownRefreshToken) {
    Session s = SignUp();
    // The clock has to move, because iat and exp are the only claims that differ between the two
    // ID tokens.
    Advance(60);
    auto refreshed = Post("/auth/refresh", {{"refreshToken", s.refreshToken}});
    ASSERT_EQ(refreshed.status, 200);
    EXPECT_NE(refreshed.body["idToken"], s.idToken);
    EXPECT_EQ(refreshed.body["uid"], s.uid);
    // The bad values fail at different steps: "nonsense" and the empty string have no dot, while
    // the other two name a real account but match no stored hash. The one with an extra "0" shows
    // that a matching beginning is not enough.
    for (const std::string& bad :
         {std::string("nonsense"), s.uid + ".0000", s.refreshToken + "0", std::string()}) {
        auto reply = Post("/auth/refresh", {{"refreshToken", bad}});
        EXPECT_EQ(reply.ErrorCode(), 12) << bad;
    }
}

TEST_F(AuthTest, DeleteEndsTheAccountAndItsTokens) {
    Session s = Guest();
    ASSERT_EQ(Post("/auth/delete", json::object(), s.idToken).status, 200);
    // The ID token has not expired and its signature still fits; it is refused because its account
    // is gone.
    EXPECT_EQ(Post("/user/refresh", {}, s.idToken).status, 401);
    EXPECT_EQ(Post("/auth/refresh", {{"refreshToken", s.refreshToken}}).ErrorCode(), 12);
    // Deletion removes the player's record as well as the account.
    EXPECT_EQ(Post("/_test/player", {{"uid", s.uid}}).status, 404);
    EXPECT_EQ(Post("/auth/delete").status, 401);
}

TEST_F(AuthTest, AccountInfoListsTheLinkedProviders) {
    Session s = SignInFacebook("fb_1003");
    auto info = Post("/auth/account", json::object(), s.idToken);
    ASSERT_EQ(info.status, 200);
    EXPECT_EQ(info.body["providerData"][0]["providerId"], "facebook.com");
    EXPECT_EQ(info.body["providerData"][0]["uid"], "fb_1003");
    auto identities = Http().Get("/auth/social/identities");
    ASSERT_EQ(identities.status, 200);
    // A lower bound lets the configured list of test identities grow without breaking this test.
    EXPECT_GE(identities.body["identities"].size(), 4u);
}

}  // namespace
}  // namespace Tovu::TestServer::Testing
