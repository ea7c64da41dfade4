// The Facebook-like provider against the local social directory, and its tokens through the sign-in client.
#include "platform/social/LocalFacebookClient.h"

#include <gtest/gtest.h>

#include "platform/social/SocialTestSupport.h"

namespace Tovu::Platform {
namespace {

using Engine::Prefs;
using Testing::json;
using Testing::SocialProvidersTest;

// Covers a login from token to account with no identity chosen in the settings, then the life of
// the stored token.
TEST_F(SocialProvidersTest, FacebookLoginGivesTheFirstIdentitysTokenWhichSignsIn) {
    EXPECT_TRUE(facebook_->Init().IsResolved());
    EXPECT_TRUE(facebook_->isInitialized());
    EXPECT_FALSE(facebook_->isLoggedIn());
    FacebookAccessToken token = FacebookLogin();
    EXPECT_EQ(token.userId, "fb_1001");
    EXPECT_TRUE(token.HasPermission("user_friends"));
    EXPECT_FALSE(token.HasPermission("email")) << "only what was asked for is granted";
    ASSERT_TRUE(facebook_->isLoggedIn());
    EXPECT_EQ(facebook_->currentAccessToken()->tokenString, token.tokenString);

    AuthResult signedIn = Await(auth_->SignInWithCredential(AuthCredential::Facebook(token.tokenString)));
    ASSERT_NE(signedIn.user.FindProvider("facebook.com"), nullptr);
    EXPECT_EQ(signedIn.user.FindProvider("facebook.com")->userId, "fb_1001");

    // The login is kept across a restart, and ends with LogOut.
    MakeFacebook();
    // The rebuilt client is logged in without a call to Init, because its constructor restores the
    // token.
    ASSERT_TRUE(facebook_->isLoggedIn());
    EXPECT_EQ(facebook_->currentAccessToken()->userId, "fb_1001");
    EXPECT_TRUE(facebook_->currentAccessToken()->HasPermission("user_friends"));
    facebook_->LogOut();
    EXPECT_FALSE(facebook_->isLoggedIn());
    // A second rebuild shows that LogOut cleared the stored setting and not just the memory.
    MakeFacebook();
    EXPECT_FALSE(facebook_->isLoggedIn());
}

// The same mechanism serves both providers, each with its own setting.
TEST_F(SocialProvidersTest, TheIdentitySettingChoosesWhoLogsIn) {
    Prefs::SetString("platform.social.facebook.identity", "fb_1003");
    EXPECT_EQ(FacebookLogin().userId, "fb_1003");
    // The client does not check a chosen id itself. It sends the id on, and the directory's
    // refusal comes back as an ordinary failure with the code in its text.
    Prefs::SetString("platform.social.facebook.identity", "fb_nobody");
    auto failure = AwaitFailure(facebook_->LogInWithReadPermissions({"public_profile"}));
    EXPECT_TRUE(Engine::IsException<SocialLoginException>(failure));
    EXPECT_FALSE(Engine::IsException<Engine::OperationCanceledException>(failure));
    EXPECT_NE(Engine::DescribeException(failure).find("code 14"), std::string::npos);
    // The token is replaced only after a successful grant, so the earlier user stays logged in.
    EXPECT_EQ(facebook_->currentAccessToken()->userId, "fb_1003") << "a failed login keeps the token";

    Prefs::SetString("platform.social.apple.identity", "apple_2002");
    AppleCredential apple = AppleLogin(Nonce::Generate());
    EXPECT_EQ(apple.userId, "apple_2002");
    // The directory's empty name becomes an unset field, not an empty string.
    EXPECT_FALSE(apple.fullName.has_value()) << "that identity has no name";
    EXPECT_EQ(apple.email, "hidden@example.test");
}

// Steps to either side of an hour's lifetime: 3599 s is still inside, and two more make 3601 s,
// which is past it. No Update is needed, since the getters compare times themselves.
TEST_F(SocialProvidersTest, AFacebookTokenExpiresOnTheClientsClock) {
    FacebookLogin();
    clock_.Advance(3599);
    EXPECT_TRUE(facebook_->isLoggedIn());
    clock_.Advance(2);
    EXPECT_FALSE(facebook_->isLoggedIn());
    EXPECT_FALSE(facebook_->currentAccessToken().has_value());
}

// Checks that a cancelled login leaves nothing behind and that cancelling one provider's login
// leaves its other queries running.
TEST_F(SocialProvidersTest, CancellingALoginInFlightRejectsWithTheCancellation) {
    auto login = facebook_->LogInWithReadPermissions({"public_profile"});
    auto second = facebook_->LogInWithReadPermissions({"public_profile"});
    ASSERT_TRUE(second.IsRejected()) << "one login at a time";
    // Being busy is a plain failure, so callers can tell it from a user who closed the dialog.
    EXPECT_FALSE(Engine::IsException<SocialLoginCancelledException>(second.error()));
    EXPECT_TRUE(facebook_->CancelLogin());
    ASSERT_TRUE(login.IsRejected());
    EXPECT_TRUE(Engine::IsException<SocialLoginCancelledException>(login.error()));
    // The login's cancellation is also the engine's general one, so code that handles only the
    // latter still recognises it.
    EXPECT_TRUE(Engine::IsException<Engine::OperationCanceledException>(login.error()));
    // Nothing is pending any more, so a repeated cancel reports false.
    EXPECT_FALSE(facebook_->CancelLogin());
    // Gives a late answer the chance to arrive; it must neither log in nor leave a request open.
    PollABit();
    EXPECT_FALSE(facebook_->isLoggedIn());
    EXPECT_EQ(http_->pendingCount(), 0u);

    auto apple = apple_->LoginWithAppleId({});
    // Runs beside the login on a separate directory client, which is why cancelling the login does
    // not reach it.
    auto state = apple_->GetCredentialState("apple_2001");
    EXPECT_TRUE(apple_->CancelLogin());
    ASSERT_TRUE(apple.IsRejected());
    EXPECT_TRUE(Engine::IsException<SocialLoginCancelledException>(apple.error()));
    // The query completes normally, and the cancelled login has not marked the user as signed in.
    EXPECT_EQ(Await(state), AppleCredentialState::NotFound) << "closing the sheet leaves other queries alone";
    // A later login works.
    EXPECT_EQ(FacebookLogin().userId, "fb_1001");
}

// A time-out has to look like a failure, because callers may stay silent about a cancellation.
TEST_F(SocialProvidersTest, ADirectoryThatNeverAnswersTimesOutAsAFailureNotACancel) {
    Testing::BlackHole hole;
    MakeFacebook(hole.BaseUrl());
    MakeApple(hole.BaseUrl());
    auto login = facebook_->LogInWithReadPermissions({"public_profile"});
    auto state = apple_->GetCredentialState("apple_2001");
    PollABit();
    // Just short of the ten-second limit, so the login must still wait. The next step of 0.6 s
    // brings the total to 10.1 s.
    clock_.Advance(9.5);
    PollABit();
    EXPECT_TRUE(login.IsPending());
    clock_.Advance(0.6);
    // The time-out is noticed inside Update, and the rejection is there as soon as it returns.
    facebook_->Update();
    apple_->Update();
    ASSERT_TRUE(login.IsRejected());
    EXPECT_TRUE(Engine::IsException<SocialLoginException>(login.error()));
    EXPECT_FALSE(Engine::IsException<SocialLoginCancelledException>(login.error()));
    // The engine's time-out is kept as the inner exception, so the cause can still be told apart.
    EXPECT_TRUE(Engine::IsException<Engine::TimeoutException>(Engine::InnerOf(login.error())));
    ASSERT_TRUE(state.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::TimeoutException>(Engine::InnerOf(state.error())));
    EXPECT_EQ(http_->pendingCount(), 0u);
}

}  // namespace
}  // namespace Tovu::Platform
