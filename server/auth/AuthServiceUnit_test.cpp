// The authentication service over the in-memory sign-in client: nonces, codes and provider entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "platform/auth/AuthException.h"
#include "platform/auth/Nonce.h"
#include "platform/testing/FakeAuthClient.h"
#include "server/auth/AuthService.h"
#include "server/auth/FirebaseUtils.h"

namespace Tovu::Services {
namespace {

using Platform::AuthErrorCode;
using Platform::AuthProviderInfo;
using Platform::AuthUser;
using Steps = std::vector<std::string>;

// Gives each test its own service, fake client and log capture. The test scripts the client
// through client_, while the service reaches the same object through FirebaseUtils.
class AuthServiceUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Console::Reset();
        capture_ = std::make_unique<Testing::TestLogCapture>();
        client_ = std::make_shared<Platform::Testing::FakeAuthClient>();
        FirebaseUtils::SetAuth(client_);
    }
    void TearDown() override {
        // The client is registered globally, so it has to be taken out or it would outlive the
        // test.
        FirebaseUtils::SetAuth(nullptr);
        // Released by hand so that the capture is gone before the last console reset; as a member
        // it would otherwise live until after TearDown.
        capture_.reset();
        Engine::Console::Reset();
    }
    // Only steps sent under the AuthService class name, in the order they were captured.
    Steps StepsSoFar() const { return capture_->analytics().TechStepNames(AuthService::kFullTypeName); }

    std::unique_ptr<Testing::TestLogCapture> capture_;
    std::shared_ptr<Platform::Testing::FakeAuthClient> client_;
    AuthService service_;
};

// Plays three full rounds, since one sign-in could not show that the nonce changes.
TEST_F(AuthServiceUnitTest, EveryAppleSignInUsesAFreshNonceWhoseHashWentToTheProvider) {
    client_->AddIdentity("apple.com", "apple-id-token", "apple_1", "Ann");
    std::vector<std::string> raws;
    for (int i = 0; i < 3; ++i) {
        // Needed in each round, because LoginAsApple uses up the prepared nonce.
        const std::string hash = service_.PrepareAppleNonce();
        auto signIn = service_.LoginAsApple("apple-id-token");
        // The promise can be checked straight away because the in-memory client settles it during
        // the call.
        ASSERT_TRUE(signIn.IsResolved()) << Engine::DescribeException(signIn.error());
        ASSERT_NE(client_->lastCredential(), nullptr);
        const std::string raw = client_->lastCredential()->rawNonce;
        // 32 bytes in Base64 take 11 groups of 4 characters, the last one padded: 44.
        EXPECT_EQ(raw.size(), 44u);
        EXPECT_EQ(Platform::Nonce::Sha256(raw), hash)
            << "the raw nonce goes to the service, its hash to the provider";
        EXPECT_EQ(client_->lastCredential()->idToken, "apple-id-token");
        EXPECT_TRUE(client_->lastCredential()->accessToken.empty());
        raws.push_back(raw);
        // Neither form of the nonce, nor Apple's token, nor the resulting ID token may show up in
        // what was captured.
        EXPECT_TRUE(capture_->Leaks({raw, hash, "apple-id-token", signIn.value()}).empty());
    }
    // Neighbouring rounds are compared, so a nonce carried over from the round before would be
    // noticed.
    EXPECT_NE(raws[0], raws[1]);
    EXPECT_NE(raws[1], raws[2]);
}

TEST_F(AuthServiceUnitTest, ACancelledAppleSignInRejectsWithTheCancelMessage) {
    client_->AddIdentity("apple.com", "apple-id-token", "apple_1");
    service_.PrepareAppleNonce();
    // The identity and nonce are in place, so the scripted cancellation is the only reason left
    // for the rejection.
    client_->FailNext(AuthErrorCode::kCancelled);
    auto signIn = service_.LoginAsApple("apple-id-token");
    ASSERT_TRUE(signIn.IsRejected());
    EXPECT_STREQ(Engine::AsException<Engine::Exception>(signIn.error())->what(),
                 AuthService::kAppleCancelledMessage);
    // The exact list also proves that "LoginAsApple failed" is not sent and that no token is
    // fetched after a cancellation.
    EXPECT_EQ(StepsSoFar(), (Steps{"LoginAsApple", "LoginAsApple cancel"}));
}

// One row: the failure as a caller would pass it and the expected answer. The name labels the row
// in a failed check.
struct InUseCase {
    const char* name;
    std::exception_ptr failure;
    bool inUse;
};

// The rows vary the code, the nesting and the inner type one at a time. Code 10 counts when
// MakeAuthFailure wraps it but not as a bare AuthException, and a null failure must give false
// without a crash.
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

// A user of nullopt means signed out. The flags are the expected answers of the four login
// properties.
struct ProviderCase {
    const char* name;
    std::optional<AuthUser> user;
    bool loggedIn, guest, facebook, apple;
};

TEST_F(AuthServiceUnitTest, TheSignInKindComesFromTheCurrentUsersProviderEntries) {
    AuthUser guest{"u1", true, "", "anonymous", {}};
    // Facebook is the second entry and the main provider is Apple, so a lookup that read only the
    // first entry or the main provider would miss it.
    AuthUser facebookSecond{"u2",
                            false,
                            "Bo",
                            "apple.com",
                            {{"apple.com", "apple_9", "Bo", ""}, {"facebook.com", "fb_9", "Bo", ""}}};
    AuthUser facebookOnly{"u3", false, "Cy", "facebook.com", {{"facebook.com", "fb_8", "Cy", ""}}};
    // Signed in without any provider entry: logged in, yet neither guest, Facebook nor Apple.
    AuthUser neither{"u4", false, "", "custom", {}};
    const ProviderCase cases[] = {
        {"signed out", std::nullopt, false, false, false, false},
        {"guest", guest, true, true, false, false},
        {"apple then facebook", facebookSecond, true, false, true, true},
        {"facebook only", facebookOnly, true, false, true, false},
        {"no provider entries", neither, true, false, false, false},
    };
    for (const auto& c : cases) {
        client_->SetCurrentUser(c.user);
        EXPECT_EQ(service_.IsLoggedIn(), c.loggedIn) << c.name;
        EXPECT_EQ(service_.IsGuestLoggedIn(), c.guest) << c.name;
        EXPECT_EQ(service_.IsFacebookLoggedIn(), c.facebook) << c.name;
        EXPECT_EQ(service_.IsAppleLoggedIn(), c.apple) << c.name;
        // The Apple entry must be there exactly when IsAppleLoggedIn is true.
        EXPECT_EQ(service_.GetAppleUserInfo().has_value(), c.apple) << c.name;
    }
    client_->SetCurrentUser(facebookSecond);
    // Compares the whole entry, to show that it is the Apple one and not its Facebook neighbour.
    EXPECT_EQ(service_.GetAppleUserInfo(), (AuthProviderInfo{"apple.com", "apple_9", "Bo", ""}));
}

TEST_F(AuthServiceUnitTest, WithoutASignInClientNothingIsSignedInAndEveryOperationRejects) {
    // Takes out the client that SetUp installed.
    FirebaseUtils::SetAuth(nullptr);
    EXPECT_FALSE(service_.IsLoggedIn());
    EXPECT_FALSE(service_.IsGuestLoggedIn());
    EXPECT_FALSE(service_.GetAppleUserInfo().has_value());
    EXPECT_TRUE(service_.LoginAsGuest().IsRejected());
    EXPECT_TRUE(service_.LoginAsFacebook("t").IsRejected());
    EXPECT_TRUE(service_.LinkWithFacebook("t").IsRejected());
    EXPECT_TRUE(service_.GetUserToken().IsRejected());
    // Signing out returns no promise, so without a client it must simply do nothing.
    EXPECT_NO_THROW(service_.SignOut());
    // LinkWithFacebook was called too but leaves no step here. SignOut reports its step even
    // though there is no client to sign out of.
    EXPECT_EQ(StepsSoFar(),
              (Steps{"LoginAsGuest", "LoginAsGuest failed", "LoginAsFacebook", "LoginAsFacebook failed",
                     "GetUserToken", "GetUserToken failed", "SignOut"}));
}

// Clears the service locator after SetUp, so steps have no dispatcher to go to. The sign-in must
// still resolve with a token, whatever happens to its steps.
TEST_F(AuthServiceUnitTest, StepsStillFlowWhenNoDispatcherIsRegistered) {
    ::Tovu::Services::ServiceLocator::set_Current(nullptr);
    auto token = service_.LoginAsGuest();
    EXPECT_TRUE(token.IsResolved()) << "analytics never stops a sign-in";
}

}  // namespace
}  // namespace Tovu::Services
