// The authentication service against the local server's sign-in service and social directory, in-process.
#include "server/auth/AuthService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/logger/TovuException.h"
#include "core/testing/TestLogCapture.h"
#include "platform/auth/AuthException.h"
#include "platform/auth/Nonce.h"
#include "platform/crashlog/SecretRedactor.h"
#include "platform/social/SocialTestSupport.h"
#include "platform/testing/FakeAuthClient.h"
#include "server/auth/FacebookAccountAlreadyLinkedException.h"
#include "server/auth/FirebaseUtils.h"

namespace Tovu::Services {
namespace {

using Engine::Promise;
using Platform::AuthErrorCode;
using Platform::AuthErrorCodeOf;
using Platform::Testing::json;
using Steps = std::vector<std::string>;

// Runs the service against the in-process server, with auth_, apple_, http_ and secrets_ coming
// from the base fixture. Each test ends with a leak check in TearDown over the secrets it
// gathered, so a test that gets a token by another route than Token() has to pass it to Remember()
// itself, or the check cannot look for it.
class AuthServiceTest : public Platform::Testing::SocialProvidersTest {
protected:
    // The base goes first because auth_ is used right after it. The capture starts before the
    // service is built, so nothing the service reports is missed. The shared_ptr handed to
    // FirebaseUtils has a deleter that does nothing: releasing it must not delete the client that
    // the fixture still owns.
    void SetUp() override {
        SocialProvidersTest::SetUp();
        capture_ = std::make_unique<Testing::TestLogCapture>();
        // The fixture owns the client; the service reaches it through FirebaseUtils.
        FirebaseUtils::SetAuth(
            std::shared_ptr<Platform::IAuthClient>(auth_.get(), [](Platform::IAuthClient*) {}));
        service_ = std::make_unique<AuthService>();
    }
    // The leak checks come before any cleanup, while the captured lines and the stored session are
    // still there to read.
    void TearDown() override {
        // A test may have signed in without going through Token(), so the refresh token stored at
        // the end is added before the search.
        RememberStoredRefreshToken();
        const auto leaks = capture_->Leaks(secrets_);
        // The message after << is evaluated only when the expectation fails, so front() is called
        // only on a list that has an entry.
        EXPECT_TRUE(leaks.empty()) << "a secret reached a log line or an analytics step: " << leaks.front();
        // A second net that needs no list: the redactor judges each crash line by itself, which
        // also covers secrets the test did not remember.
        for (const auto& line : capture_->CrashLines()) {
            EXPECT_FALSE(Platform::SecretRedactor::ContainsSecret(line)) << line;
        }
        // The service goes first, then FirebaseUtils drops its non-owning pointer, and the base
        // tears down last. With the base earlier, FirebaseUtils could be left pointing at a client
        // that is gone.
        service_.reset();
        FirebaseUtils::SetAuth(nullptr);
        capture_.reset();
        SocialProvidersTest::TearDown();
    }
    // The refresh token is not returned by any service call used here, so it is read from the
    // saved session. Parsing runs with exceptions off: with no session, or unreadable text, the
    // result is not an object and nothing is remembered.
    void RememberStoredRefreshToken() {
        json stored = json::parse(Engine::Prefs::GetString("platform.auth.session"), nullptr, false);
        if (stored.is_object()) {
            Remember(stored.value("refreshToken", ""));
        }
    }
    // Steps sent under the service's own type name, in order. Tests call capture_->Clear() first
    // when they want the steps of a later call alone.
    Steps StepsSoFar() const { return capture_->analytics().TechStepNames(AuthService::kFullTypeName); }
    // The way to await an ID token in these tests: it registers both the token and the refresh
    // token saved beside it for the check in TearDown.
    std::string Token(const Promise<std::string>& p) {
        std::string token = Await(p);
        Remember(token);
        RememberStoredRefreshToken();
        return token;
    }
    // Signed out gives an empty string, so tests can compare ids without testing for a user first.
    std::string Uid() const { return auth_->currentUser() ? auth_->currentUser()->uid : std::string(); }
    // Asks the server, not the client, whose account the ID token stands for. Comparing the answer
    // with Uid() shows that both sides agree on the user. A reply that is not an object gives an
    // empty string.
    std::string AccountUid(const std::string& idToken) {
        json reply = Post("/auth/account", json::object(), idToken);
        return reply.is_object() ? reply.value("uid", "") : "";
    }
    std::string FacebookToken(const std::string& id) { return SocialToken("facebook.com", id); }
    // The information lines of the game's code, without those of the platform stand-ins ("Local...").
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> lines;
        for (const auto& line : capture_->Console(Engine::LogType::Info)) {
            // rfind with position 0 can match only at the start, so this is a prefix test:
            // "LocalAuth ready" would be left out, "AuthService: Login as Facebook" is kept.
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
    // A successful sign-in goes straight on to fetch the ID token, so one call leaves the steps of
    // two operations.
    EXPECT_EQ(StepsSoFar(),
              (Steps{"LoginAsGuest", "LoginAsGuest success", "GetUserToken", "GetUserToken success"}));
    EXPECT_EQ(Platform::Testing::JwtClaims(token).value("provider", ""), "anonymous");
    EXPECT_EQ(AccountUid(token), Uid());
    EXPECT_TRUE(service_->IsLoggedIn());
    EXPECT_TRUE(service_->IsGuestLoggedIn());
    EXPECT_FALSE(service_->IsFacebookLoggedIn());
    EXPECT_FALSE(service_->IsAppleLoggedIn());
    EXPECT_FALSE(service_->GetAppleUserInfo().has_value());
    // The whole list is compared: a guest sign-in adds no information line of its own before the
    // one for the token.
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"AuthService: successfully fetched user token"}));

    // Signing in as a guest again keeps the same anonymous account.
    const std::string uid = Uid();
    Token(service_->LoginAsGuest());
    EXPECT_EQ(Uid(), uid);
}

// The account must follow the Facebook identity, not the session on the device.
TEST_F(AuthServiceTest, FacebookSignInFindsTheIdentitysAccount) {
    std::string token = Token(service_->LoginAsFacebook(FacebookToken("fb_1001")));
    EXPECT_EQ(StepsSoFar(),
              (Steps{"LoginAsFacebook", "LoginAsFacebook success", "GetUserToken", "GetUserToken success"}));
    EXPECT_EQ(Platform::Testing::JwtClaims(token).value("provider", ""), "facebook.com");
    EXPECT_TRUE(service_->IsFacebookLoggedIn());
    EXPECT_FALSE(service_->IsGuestLoggedIn());
    // Unlike the guest sign-in, this one announces itself, ahead of the line about the fetched
    // token.
    EXPECT_EQ(InfoLines().front(), "AuthService: Login as Facebook");

    const std::string uid = Uid();
    // Signing out in between removes the current user, so the second sign-in can reach the same
    // uid only through the identity fb_1001.
    service_->SignOut();
    Token(service_->LoginAsFacebook(FacebookToken("fb_1001")));
    EXPECT_EQ(Uid(), uid);
}

// A refused credential ends the chain before the token fetch: the steps stop at "failed" and no
// GetUserToken follows.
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
    // SHA-256 gives 32 bytes, written as hexadecimal: 64 characters. PrepareAppleNonce returns
    // this hash and keeps the raw nonce inside the service for LoginAsApple.
    EXPECT_EQ(request.nonce.size(), 64u);
    Platform::AppleCredential apple = Await(apple_->LoginWithAppleId(request));
    Remember(apple.idToken);
    Remember(apple.authorizationCode);
    // The provider copies the request's nonce into the ID token unchanged. That claim is what the
    // service later compares with the hash of the raw nonce.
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
    // The Apple sign-in logs the display name and the uid, and does so before the line about the
    // token.
    EXPECT_EQ(info.front(),
              "User signed in successfully: " + auth_->currentUser()->displayName + " (" + Uid() + ")");
    // The credential may come without an email. Remembering it this late still counts, because the
    // search of the captured lines happens in TearDown.
    if (apple.email) {
        Remember(*apple.email);  // personal: never logged
    }
}

// Covers two refusals that look the same in the steps but differ in origin: the sign-in service
// rejects the first attempt, and AuthService rejects the second before any request.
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
    // The crash line of a real failure starts with this prefix, which sets it apart from the
    // cancel message checked in the next test.
    EXPECT_EQ(capture_->CrashLines().back().rfind("SignInWithCredentialAsync encountered an error: ", 0), 0u);

    // The nonce is spent by the attempt: the token cannot be tried again without a new one.
    capture_->Clear();
    auto unprepared = service_->LoginAsApple(apple.idToken);
    // The promise is already rejected when the call returns, so there is nothing to await. The
    // type is InvalidOperationException and not a sign-in service error, since the request was
    // never made.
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
    // The sign-out goes to the client while the request is still open, not through service_. It
    // therefore adds no "SignOut" step, and the list below holds the Apple steps alone.
    auth_->SignOut();
    auto failure = AwaitFailure(signIn);
    // A cancel reaches the caller as a TovuException with a fixed text, not as an error code from
    // the sign-in service.
    const auto* cancel = Engine::AsException<Core::Error::TovuException>(failure);
    ASSERT_NE(cancel, nullptr) << Engine::DescribeException(failure);
    EXPECT_STREQ(cancel->what(), "SignInWithCredentialAsync was canceled.");
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginAsApple", "LoginAsApple cancel"}));
    EXPECT_EQ(capture_->CrashLines(), (std::vector<std::string>{"SignInWithCredentialAsync was canceled."}));
}

TEST_F(AuthServiceTest, LinkingAGuestWithFacebookResolvesWithTheAccessToken) {
    Token(service_->LoginAsGuest());
    const std::string uid = Uid();
    // Drops the steps and lines of the guest sign-in, so that the empty step list below speaks for
    // the link alone.
    capture_->Clear();
    const std::string facebook = FacebookToken("fb_1004");
    EXPECT_EQ(Await(service_->LinkWithFacebook(facebook)), facebook) << "the access token, not an ID token";
    // Linking upgrades the guest in place: the uid stays, while the kind of sign-in changes from
    // guest to Facebook.
    EXPECT_EQ(Uid(), uid);
    EXPECT_TRUE(service_->IsFacebookLoggedIn());
    EXPECT_FALSE(service_->IsGuestLoggedIn());
    EXPECT_TRUE(StepsSoFar().empty()) << "linking reports no steps";
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"Linking guest to facebook"}));
}

// The code does two jobs: it picks how the accounts are set up and is also the inner error code
// expected from the refused link.
struct TakenCase {
    const char* name;
    int code;
};

// The service answers a taken Facebook account by signing in with that same token and still
// rejecting the link. In the first case: fb_1002 gets account A, a guest G tries to link fb_1002,
// the link is refused with code 10, and the device ends up signed in as A.
TEST_F(AuthServiceTest, AFacebookAccountTakenElsewhereSignsInAsItsOwnerAndRejects) {
    const TakenCase cases[] = {{"credential in use (10)", AuthErrorCode::kCredentialAlreadyInUse},
                               {"provider already linked (15)", AuthErrorCode::kProviderAlreadyLinked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the account of the previous case, so each case sets up its users from a
        // signed-out device.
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
        // Taken after the setup and before the refused link, so the later comparison shows that
        // this one call switched the user.
        const std::string before = Uid();
        capture_->Clear();
        auto failure = AwaitFailure(service_->LinkWithFacebook(facebook));
        const auto* linked = Engine::AsException<Social::FacebookAccountAlreadyLinkedException>(failure);
        ASSERT_NE(linked, nullptr) << Engine::DescribeException(failure);
        EXPECT_STREQ(linked->what(), "Facebook is already linked to another user");
        // The outer exception tells the caller what happened to the user; the code of the original
        // refusal survives one level down.
        EXPECT_EQ(AuthErrorCodeOf(Engine::InnerOf(failure)), c.code)
            << "the link failure is the inner exception";
        // The device now holds the account that owns that Facebook identity.
        EXPECT_NE(Uid(), before);
        ASSERT_TRUE(auth_->currentUser());
        EXPECT_EQ(auth_->currentUser()->signInProvider, "facebook.com");
        // The first case alone knows the owner's uid, because it signed in as the owner earlier.
        // In the second, fb_1001 was not signed in before, so the changed uid and the Facebook
        // provider are what can be checked.
        if (!owner.empty()) {
            EXPECT_EQ(Uid(), owner);
        }
        EXPECT_TRUE(StepsSoFar().empty());
    }
}

// The counterpart of the test above: code 11 does not mean the account is taken, so there is no
// switch of user and no wrapping exception. The guest can go on playing and try again.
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
    // Time has to move on before the forced refresh. The iat claim counts whole seconds, so a
    // token issued in the same second would not have a greater value.
    AdvanceBoth(5);
    EXPECT_EQ(Token(service_->GetUserToken()), first);
    // No argument and false mean the same: the cached token comes back, unchanged text and all.
    EXPECT_EQ(Token(service_->GetUserToken(false)), first);
    const std::string forced = Token(service_->GetUserToken(true));
    EXPECT_NE(forced, first);
    EXPECT_GT(Platform::Testing::JwtClaims(forced).value("iat", 0),
              Platform::Testing::JwtClaims(first).value("iat", 0));
    EXPECT_EQ(AccountUid(forced), Uid());
    // Three calls, six steps: an answer from the cache is reported just like one fetched anew.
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
    // Together with the immediate rejection this shows that the check for a user comes before any
    // request.
    EXPECT_EQ(http_->pendingCount(), 0u);
}

TEST_F(AuthServiceTest, SignOutEndsTheSignIn) {
    Token(service_->LoginAsGuest());
    capture_->Clear();
    service_->SignOut();
    // A sign-out is a single step, with no "success" after it.
    EXPECT_EQ(StepsSoFar(), (Steps{"SignOut"}));
    EXPECT_FALSE(service_->IsLoggedIn());
    EXPECT_TRUE(service_->GetUserToken().IsRejected());
}

// The authentication service over the in-memory sign-in client: nonces, codes and provider entries.

using Platform::AuthProviderInfo;
using Platform::AuthUser;

// Exercises the service without a server. The fake client answers within the call, so the tests
// read the promise straight away instead of awaiting it. service_ is built before SetUp sets the
// client, which works because the service looks the client up when it is called, not when it is
// constructed.
class AuthServiceUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Console::Reset();
        capture_ = std::make_unique<Testing::TestLogCapture>();
        client_ = std::make_shared<Platform::Testing::FakeAuthClient>();
        FirebaseUtils::SetAuth(client_);
    }
    // No leak check happens here, unlike in the fixture above; a test that handles secrets calls
    // Leaks itself.
    void TearDown() override {
        FirebaseUtils::SetAuth(nullptr);
        capture_.reset();
        Engine::Console::Reset();
    }
    Steps StepsSoFar() const { return capture_->analytics().TechStepNames(AuthService::kFullTypeName); }

    std::unique_ptr<Testing::TestLogCapture> capture_;
    std::shared_ptr<Platform::Testing::FakeAuthClient> client_;
    AuthService service_;
};

TEST_F(AuthServiceUnitTest, EveryAppleSignInUsesAFreshNonceWhoseHashWentToTheProvider) {
    // The fake accepts a credential once its provider and token are registered, so the same token
    // can be used in all three rounds.
    client_->AddIdentity("apple.com", "apple-id-token", "apple_1", "Ann");
    std::vector<std::string> raws;
    for (int i = 0; i < 3; ++i) {
        // Needed in each round, since a sign-in attempt uses up the prepared nonce.
        const std::string hash = service_.PrepareAppleNonce();
        auto signIn = service_.LoginAsApple("apple-id-token");
        ASSERT_TRUE(signIn.IsResolved()) << Engine::DescribeException(signIn.error());
        ASSERT_NE(client_->lastCredential(), nullptr);
        // The credential the client last received is the one place where the test can see the raw
        // nonce; the service hands out its hash alone.
        const std::string raw = client_->lastCredential()->rawNonce;
        EXPECT_EQ(raw.size(), 44u);
        EXPECT_EQ(Platform::Nonce::Sha256(raw), hash)
            << "the raw nonce goes to the service, its hash to the provider";
        EXPECT_EQ(client_->lastCredential()->idToken, "apple-id-token");
        EXPECT_TRUE(client_->lastCredential()->accessToken.empty());
        raws.push_back(raw);
        // The raw nonce, its hash, the Apple token and the returned ID token are all searched for
        // in each round.
        EXPECT_TRUE(capture_->Leaks({raw, hash, "apple-id-token", signIn.value()}).empty());
    }
    EXPECT_NE(raws[0], raws[1]);
    EXPECT_NE(raws[1], raws[2]);
}

TEST_F(AuthServiceUnitTest, ACancelledAppleSignInRejectsWithTheCancelMessage) {
    client_->AddIdentity("apple.com", "apple-id-token", "apple_1");
    // Without a prepared nonce the call would be rejected before it reached the client, and the
    // cancel set up below would not be met.
    service_.PrepareAppleNonce();
    client_->FailNext(AuthErrorCode::kCancelled);
    auto signIn = service_.LoginAsApple("apple-id-token");
    ASSERT_TRUE(signIn.IsRejected());
    EXPECT_STREQ(Engine::AsException<Engine::Exception>(signIn.error())->what(),
                 AuthService::kAppleCancelledMessage);
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginAsApple", "LoginAsApple cancel"}));
}

// One failure and whether it should count as a taken credential; the failure may be null.
struct InUseCase {
    const char* name;
    std::exception_ptr failure;
    bool inUse;
};

// Two things must hold: the failure wraps an AuthException as its inner exception, and that
// exception's code is 10 or 15. A bare AuthException with code 10 has no inner one, so the answer
// is false. An inner exception of another type is false even with the text "10", because the type
// and code decide and not the message. Null is false too.
TEST_F(AuthServiceUnitTest, OnlyTheServicesOwnCodes10And15MeanTheCredentialIsTaken) {
    const InUseCase cases[] = {
        {"code 10", Platform::MakeAuthFailure(AuthErrorCode::kCredentialAlreadyInUse, "in use"), true},
        {"code 15", Platform::MakeAuthFailure(AuthErrorCode::kProviderAlreadyLinked, "linked"), true},
        {"code 11", Platform::MakeAuthFailure(AuthErrorCode::kInvalidCredential, "invalid"), false},
        {"the service's exception itself, not inside",
         std::make_exception_ptr(Platform::AuthException(AuthErrorCode::kCredentialAlreadyInUse, "in use")),
         false},
        {"another inner type",
         std::make_exception_ptr(
             Engine::Exception("wrapper", std::make_exception_ptr(Engine::InvalidOperationException("10")))),
         false},
        {"nothing", nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AuthService::IsCredentialsAlreadyInUseException(c.failure), c.inUse) << c.name;
    }
}

// A user, or none for signed out, with the answers expected from the four questions about the
// sign-in.
struct ProviderCase {
    const char* name;
    std::optional<AuthUser> user;
    bool loggedIn, guest, facebook, apple;
};

TEST_F(AuthServiceUnitTest, TheSignInKindComesFromTheCurrentUsersProviderEntries) {
    // The values are, in order: uid, guest flag, display name, sign-in provider and the list of
    // linked providers.
    AuthUser guest{"u1", true, "", "anonymous", {}};
    // Facebook comes second in the list and is not the sign-in provider, yet the Facebook question
    // must answer yes. Looking at the first entry or at the sign-in provider alone would miss it.
    AuthUser facebookSecond{"u2",
                            false,
                            "Bo",
                            "apple.com",
                            {{"apple.com", "apple_9", "Bo", ""}, {"facebook.com", "fb_9", "Bo", ""}}};
    AuthUser facebookOnly{"u3", false, "Cy", "facebook.com", {{"facebook.com", "fb_8", "Cy", ""}}};
    // Signed in without being a guest and without provider entries: logged in, but of none of the
    // three kinds.
    AuthUser neither{"u4", false, "", "custom", {}};
    const ProviderCase cases[] = {
        {"signed out", std::nullopt, false, false, false, false},
        {"guest", guest, true, true, false, false},
        {"apple then facebook", facebookSecond, true, false, true, true},
        {"facebook only", facebookOnly, true, false, true, false},
        {"no provider entries", neither, true, false, false, false},
    };
    for (const auto& c : cases) {
        // The same service is asked again after each change, so an answer remembered from an
        // earlier user would show up as a failure.
        client_->SetCurrentUser(c.user);
        EXPECT_EQ(service_.IsLoggedIn(), c.loggedIn) << c.name;
        EXPECT_EQ(service_.IsGuestLoggedIn(), c.guest) << c.name;
        EXPECT_EQ(service_.IsFacebookLoggedIn(), c.facebook) << c.name;
        EXPECT_EQ(service_.IsAppleLoggedIn(), c.apple) << c.name;
        EXPECT_EQ(service_.GetAppleUserInfo().has_value(), c.apple) << c.name;
    }
    // The loop ends with the user without entries, so the one with two providers is set again
    // before its Apple entry is compared.
    client_->SetCurrentUser(facebookSecond);
    EXPECT_EQ(service_.GetAppleUserInfo(), (AuthProviderInfo{"apple.com", "apple_9", "Bo", ""}));
}

TEST_F(AuthServiceUnitTest, WithoutASignInClientNothingIsSignedInAndEveryOperationRejects) {
    // Undoes what SetUp set, leaving the service without a client to find.
    FirebaseUtils::SetAuth(nullptr);
    EXPECT_FALSE(service_.IsLoggedIn());
    EXPECT_FALSE(service_.IsGuestLoggedIn());
    EXPECT_FALSE(service_.GetAppleUserInfo().has_value());
    EXPECT_TRUE(service_.LoginAsGuest().IsRejected());
    EXPECT_TRUE(service_.LoginAsFacebook("t").IsRejected());
    EXPECT_TRUE(service_.LinkWithFacebook("t").IsRejected());
    EXPECT_TRUE(service_.GetUserToken().IsRejected());
    EXPECT_NO_THROW(service_.SignOut());
    // LinkWithFacebook was called too but is absent, since linking reports no steps. That leaves
    // two steps for each of the other three operations and one for the sign-out.
    EXPECT_EQ(StepsSoFar(),
              (Steps{"LoginAsGuest", "LoginAsGuest failed", "LoginAsFacebook", "LoginAsFacebook failed",
                     "GetUserToken", "GetUserToken failed", "SignOut"}));
}

TEST_F(AuthServiceUnitTest, StepsStillFlowWhenNoDispatcherIsRegistered) {
    ::Tovu::Services::ServiceLocator::set_Current(nullptr);
    // The step is reported on the way through the sign-in, so a missing dispatcher must be
    // tolerated there rather than thrown at the player.
    auto token = service_.LoginAsGuest();
    EXPECT_TRUE(token.IsResolved()) << "analytics never stops a sign-in";
}

}  // namespace
}  // namespace Tovu::Services
