// The authentication service against the local server's sign-in service and social directory, in-process.
#include "server/auth/AuthService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/logger/TovuException.h"
#include "core/testing/TestLogCapture.h"
#include "platform/auth/AuthException.h"
#include "platform/crashlog/SecretRedactor.h"
#include "platform/social/SocialTestSupport.h"
#include "server/auth/FacebookAccountAlreadyLinkedException.h"
#include "server/auth/FirebaseUtils.h"

namespace Tovu::Services {
namespace {

using Engine::Promise;
using Platform::AuthErrorCode;
using Platform::AuthErrorCodeOf;
using Platform::Testing::json;
using Steps = std::vector<std::string>;

class AuthServiceTest : public Platform::Testing::SocialProvidersTest {
protected:
    void SetUp() override {
        SocialProvidersTest::SetUp();
        capture_ = std::make_unique<Testing::TestLogCapture>();
        // The fixture owns the client; the service reaches it through FirebaseUtils.
        FirebaseUtils::SetAuth(
            std::shared_ptr<Platform::IAuthClient>(auth_.get(), [](Platform::IAuthClient*) {}));
        service_ = std::make_unique<AuthService>();
    }
    void TearDown() override {
        RememberStoredRefreshToken();
        const auto leaks = capture_->Leaks(secrets_);
        EXPECT_TRUE(leaks.empty()) << "a secret reached a log line or an analytics step: " << leaks.front();
        for (const auto& line : capture_->CrashLines()) {
            EXPECT_FALSE(Platform::SecretRedactor::ContainsSecret(line)) << line;
        }
        service_.reset();
        FirebaseUtils::SetAuth(nullptr);
        capture_.reset();
        SocialProvidersTest::TearDown();
    }
    void RememberStoredRefreshToken() {
        json stored = json::parse(Engine::Prefs::GetString("platform.auth.session"), nullptr, false);
        if (stored.is_object()) {
            Remember(stored.value("refreshToken", ""));
        }
    }
    Steps StepsSoFar() const { return capture_->analytics().TechStepNames(AuthService::kFullTypeName); }
    std::string Token(const Promise<std::string>& p) {
        std::string token = Await(p);
        Remember(token);
        RememberStoredRefreshToken();
        return token;
    }
    std::string Uid() const { return auth_->currentUser() ? auth_->currentUser()->uid : std::string(); }
    std::string AccountUid(const std::string& idToken) {
        json reply = Post("/auth/account", json::object(), idToken);
        return reply.is_object() ? reply.value("uid", "") : "";
    }
    std::string FacebookToken(const std::string& id) { return SocialToken("facebook.com", id); }
    // The information lines of the game's code, without those of the platform stand-ins ("Local...").
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> lines;
        for (const auto& line : capture_->Console(Engine::LogType::Info)) {
            if (line.rfind("Local", 0) != 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    std::unique_ptr<Testing::TestLogCapture> capture_;
    std::unique_ptr<AuthService> service_;
};

TEST_F(AuthServiceTest, GuestSignInGivesAnIdTokenTheServerAccepts) {
    EXPECT_FALSE(service_->IsLoggedIn());
    std::string token = Token(service_->LoginAsGuest());
    EXPECT_EQ(StepsSoFar(),
              (Steps{"LoginAsGuest", "LoginAsGuest success", "GetUserToken", "GetUserToken success"}));
    EXPECT_EQ(Platform::Testing::JwtClaims(token).value("provider", ""), "anonymous");
    EXPECT_EQ(AccountUid(token), Uid());
    EXPECT_TRUE(service_->IsLoggedIn());
    EXPECT_TRUE(service_->IsGuestLoggedIn());
    EXPECT_FALSE(service_->IsFacebookLoggedIn());
    EXPECT_FALSE(service_->IsAppleLoggedIn());
    EXPECT_FALSE(service_->GetAppleUserInfo().has_value());
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"AuthService: successfully fetched user token"}));

    // Signing in as a guest again keeps the same anonymous account.
    const std::string uid = Uid();
    Token(service_->LoginAsGuest());
    EXPECT_EQ(Uid(), uid);
}

TEST_F(AuthServiceTest, FacebookSignInFindsTheIdentitysAccount) {
    std::string token = Token(service_->LoginAsFacebook(FacebookToken("fb_1001")));
    EXPECT_EQ(StepsSoFar(),
              (Steps{"LoginAsFacebook", "LoginAsFacebook success", "GetUserToken", "GetUserToken success"}));
    EXPECT_EQ(Platform::Testing::JwtClaims(token).value("provider", ""), "facebook.com");
    EXPECT_TRUE(service_->IsFacebookLoggedIn());
    EXPECT_FALSE(service_->IsGuestLoggedIn());
    EXPECT_EQ(InfoLines().front(), "AuthService: Login as Facebook");

    const std::string uid = Uid();
    service_->SignOut();
    Token(service_->LoginAsFacebook(FacebookToken("fb_1001")));
    EXPECT_EQ(Uid(), uid);
}

TEST_F(AuthServiceTest, ARefusedFacebookTokenRejectsWithTheServiceCode) {
    auto failure = AwaitFailure(service_->LoginAsFacebook("not-a-facebook-token"));
    EXPECT_EQ(AuthErrorCodeOf(failure), AuthErrorCode::kInvalidCredential);
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginAsFacebook", "LoginAsFacebook failed"}));
    EXPECT_FALSE(service_->IsLoggedIn());
}

TEST_F(AuthServiceTest, AppleSignInSendsTheNonceHashToTheProviderAndTheRawNonceToTheService) {
    // The nonce is made first; its SHA-256 goes into the provider's request and from there into the ID token.
    Platform::AppleLoginRequest request;
    request.nonce = service_->PrepareAppleNonce();
    EXPECT_EQ(request.nonce.size(), 64u);
    Platform::AppleCredential apple = Await(apple_->LoginWithAppleId(request));
    Remember(apple.idToken);
    Remember(apple.authorizationCode);
    EXPECT_EQ(Platform::Testing::JwtClaims(apple.idToken).value("nonce", ""), request.nonce);

    std::string token = Token(service_->LoginAsApple(apple.idToken));
    EXPECT_EQ(StepsSoFar(),
              (Steps{"LoginAsApple", "LoginAsApple success", "GetUserToken", "GetUserToken success"}));
    EXPECT_TRUE(service_->IsAppleLoggedIn());
    ASSERT_TRUE(service_->GetAppleUserInfo().has_value());
    EXPECT_EQ(service_->GetAppleUserInfo()->userId, apple.userId);
    EXPECT_EQ(AccountUid(token), Uid());
    const auto info = InfoLines();
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.front(),
              "User signed in successfully: " + auth_->currentUser()->displayName + " (" + Uid() + ")");
    if (apple.email) {
        Remember(*apple.email);  // personal: never logged
    }
}

TEST_F(AuthServiceTest, AnAppleTokenForAnotherNonceOrWithoutOneIsRefused) {
    Platform::AppleLoginRequest request;
    request.nonce = service_->PrepareAppleNonce();
    Platform::AppleCredential apple = Await(apple_->LoginWithAppleId(request));
    Remember(apple.idToken);
    Remember(apple.authorizationCode);

    // A newer nonce replaces the one the token was issued for: the service sees the mismatch (code 11).
    service_->PrepareAppleNonce();
    auto mismatch = AwaitFailure(service_->LoginAsApple(apple.idToken));
    EXPECT_EQ(AuthErrorCodeOf(mismatch), AuthErrorCode::kInvalidCredential);
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginAsApple", "LoginAsApple failed"}));
    EXPECT_EQ(capture_->CrashLines().back().rfind("SignInWithCredentialAsync encountered an error: ", 0), 0u);

    // The nonce is spent by the attempt: the token cannot be tried again without a new one.
    capture_->Clear();
    auto unprepared = service_->LoginAsApple(apple.idToken);
    ASSERT_TRUE(unprepared.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::InvalidOperationException>(unprepared.error()));
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginAsApple", "LoginAsApple failed"}));
    EXPECT_EQ(http_->pendingCount(), 0u) << "nothing is sent without a nonce";
    EXPECT_FALSE(service_->IsLoggedIn());
}

TEST_F(AuthServiceTest, AnAppleSignInAbandonedBySignOutIsACancel) {
    Platform::AppleLoginRequest request;
    request.nonce = service_->PrepareAppleNonce();
    Platform::AppleCredential apple = Await(apple_->LoginWithAppleId(request));
    Remember(apple.idToken);
    Remember(apple.authorizationCode);

    auto signIn = service_->LoginAsApple(apple.idToken);
    auth_->SignOut();
    auto failure = AwaitFailure(signIn);
    const auto* cancel = Engine::AsException<Core::Error::TovuException>(failure);
    ASSERT_NE(cancel, nullptr) << Engine::DescribeException(failure);
    EXPECT_STREQ(cancel->what(), "SignInWithCredentialAsync was canceled.");
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginAsApple", "LoginAsApple cancel"}));
    EXPECT_EQ(capture_->CrashLines(), (std::vector<std::string>{"SignInWithCredentialAsync was canceled."}));
}

TEST_F(AuthServiceTest, LinkingAGuestWithFacebookResolvesWithTheAccessToken) {
    Token(service_->LoginAsGuest());
    const std::string uid = Uid();
    capture_->Clear();
    const std::string facebook = FacebookToken("fb_1004");
    EXPECT_EQ(Await(service_->LinkWithFacebook(facebook)), facebook) << "the access token, not an ID token";
    EXPECT_EQ(Uid(), uid);
    EXPECT_TRUE(service_->IsFacebookLoggedIn());
    EXPECT_FALSE(service_->IsGuestLoggedIn());
    EXPECT_TRUE(StepsSoFar().empty()) << "linking reports no steps";
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"Linking guest to facebook"}));
}

struct TakenCase {
    const char* name;
    int code;
};

TEST_F(AuthServiceTest, AFacebookAccountTakenElsewhereSignsInAsItsOwnerAndRejects) {
    const TakenCase cases[] = {{"credential in use (10)", AuthErrorCode::kCredentialAlreadyInUse},
                               {"provider already linked (15)", AuthErrorCode::kProviderAlreadyLinked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service_->SignOut();
        std::string owner;
        std::string facebook;
        if (c.code == AuthErrorCode::kCredentialAlreadyInUse) {
            // fb_1002 belongs to an account of its own; a guest then tries to take it.
            facebook = FacebookToken("fb_1002");
            Token(service_->LoginAsFacebook(facebook));
            owner = Uid();
            service_->SignOut();
            Token(service_->LoginAsGuest());
        } else {
            // The account has Facebook already; linking another Facebook identity is refused.
            Token(service_->LoginAsGuest());
            Await(service_->LinkWithFacebook(FacebookToken("fb_1003")));
            facebook = FacebookToken("fb_1001");
        }
        const std::string before = Uid();
        capture_->Clear();
        auto failure = AwaitFailure(service_->LinkWithFacebook(facebook));
        const auto* linked = Engine::AsException<Social::FacebookAccountAlreadyLinkedException>(failure);
        ASSERT_NE(linked, nullptr) << Engine::DescribeException(failure);
        EXPECT_STREQ(linked->what(), "Facebook is already linked to another user");
        EXPECT_EQ(AuthErrorCodeOf(Engine::InnerOf(failure)), c.code)
            << "the link failure is the inner exception";
        // The device now holds the account that owns that Facebook identity.
        EXPECT_NE(Uid(), before);
        ASSERT_TRUE(auth_->currentUser());
        EXPECT_EQ(auth_->currentUser()->signInProvider, "facebook.com");
        if (!owner.empty()) {
            EXPECT_EQ(Uid(), owner);
        }
        EXPECT_TRUE(StepsSoFar().empty());
    }
}

TEST_F(AuthServiceTest, AnyOtherLinkFailureKeepsTheUserAndRejectsWithIt) {
    Token(service_->LoginAsGuest());
    const std::string uid = Uid();
    auto failure = AwaitFailure(service_->LinkWithFacebook("not-a-facebook-token"));
    EXPECT_FALSE(Engine::IsException<Social::FacebookAccountAlreadyLinkedException>(failure));
    EXPECT_EQ(AuthErrorCodeOf(failure), AuthErrorCode::kInvalidCredential);
    EXPECT_EQ(Uid(), uid);
    EXPECT_TRUE(service_->IsGuestLoggedIn());
}

TEST_F(AuthServiceTest, TheIdTokenIsCachedUnlessARefreshIsForced) {
    const std::string first = Token(service_->LoginAsGuest());
    capture_->Clear();
    AdvanceBoth(5);
    EXPECT_EQ(Token(service_->GetUserToken()), first);
    EXPECT_EQ(Token(service_->GetUserToken(false)), first);
    const std::string forced = Token(service_->GetUserToken(true));
    EXPECT_NE(forced, first);
    EXPECT_GT(Platform::Testing::JwtClaims(forced).value("iat", 0),
              Platform::Testing::JwtClaims(first).value("iat", 0));
    EXPECT_EQ(AccountUid(forced), Uid());
    EXPECT_EQ(StepsSoFar(), (Steps{"GetUserToken", "GetUserToken success", "GetUserToken",
                                   "GetUserToken success", "GetUserToken", "GetUserToken success"}));

    // Requests at the same time each get their own answer.
    auto a = service_->GetUserToken();
    auto b = service_->GetUserToken(true);
    EXPECT_FALSE(Token(a).empty());
    EXPECT_FALSE(Token(b).empty());
}

TEST_F(AuthServiceTest, NoTokenWithoutASignedInUser) {
    auto token = service_->GetUserToken();
    ASSERT_TRUE(token.IsRejected()) << "rejected at once: the API client sends nothing";
    EXPECT_EQ(AuthErrorCodeOf(token.error()), AuthErrorCode::kNoSignedInUser);
    EXPECT_EQ(StepsSoFar(), (Steps{"GetUserToken", "GetUserToken failed"}));
    EXPECT_EQ(http_->pendingCount(), 0u);
}

TEST_F(AuthServiceTest, SignOutEndsTheSignIn) {
    Token(service_->LoginAsGuest());
    capture_->Clear();
    service_->SignOut();
    EXPECT_EQ(StepsSoFar(), (Steps{"SignOut"}));
    EXPECT_FALSE(service_->IsLoggedIn());
    EXPECT_TRUE(service_->GetUserToken().IsRejected());
}

}  // namespace
}  // namespace Tovu::Services
