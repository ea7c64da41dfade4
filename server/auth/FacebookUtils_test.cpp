/*
 * Checks the Facebook shortcuts with two kinds of client. Most tests use the local provider from
 * the base fixture, which answers the login dialog and grants permissions. The others swap in a
 * scripted client to produce answers such as an empty token, a start that stays pending or one
 * that throws. All of them read the same three traces: the promise, the tech steps and the
 * captured log lines.
 */
#include "server/auth/FacebookUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/logger/TovuException.h"
#include "core/testing/TestLogCapture.h"
#include "platform/social/SocialTestSupport.h"
#include "platform/testing/ScriptedFacebookClient.h"
#include "server/auth/FacebookLoginCancelledException.h"

namespace Tovu::Services {
namespace {

using Engine::Promise;
using Platform::FacebookAccessToken;
using Platform::Testing::ScriptedFacebookClient;
using Steps = std::vector<std::string>;

class FacebookUtilsTest : public Platform::Testing::SocialProvidersTest {
protected:
    // The client is lent with a deleter that does nothing, because facebook_ still owns it.
    void SetUp() override {
        SocialProvidersTest::SetUp();
        capture_ = std::make_unique<Testing::TestLogCapture>();
        FacebookUtils::SetClient(
            std::shared_ptr<Platform::IFacebookClient>(facebook_.get(), [](Platform::IFacebookClient*) {}));
    }
    // The leak check reads the capture, so it comes before the reset. The client is cleared before
    // the base fixture goes, as FacebookUtils holds it without owning it.
    void TearDown() override {
        EXPECT_TRUE(capture_->Leaks(secrets_).empty());
        FacebookUtils::SetClient(nullptr);
        capture_.reset();
        SocialProvidersTest::TearDown();
    }
    Steps StepsSoFar() const { return capture_->analytics().TechStepNames(FacebookUtils::ClassName); }

    std::unique_ptr<Testing::TestLogCapture> capture_;
};

TEST_F(FacebookUtilsTest, InitReportsItsStepsAndFullProgress) {
    auto init = FacebookUtils::Init();
    ASSERT_TRUE(Settle(init));
    EXPECT_TRUE(init.IsResolved());
    EXPECT_EQ(StepsSoFar(), (Steps{"Init", "Init Completed"}));
    // This is the breadcrumb left by Init. Its message is empty, so nothing follows the second
    // colon.
    EXPECT_EQ(capture_->CrashLines(), (std::vector<std::string>{"FacebookUtils:Init:"}));
    // The line is searched for instead of comparing the whole list, so other information lines do
    // not matter.
    const auto info = capture_->Console(Engine::LogType::Info);
    EXPECT_NE(std::find(info.begin(), info.end(), "FacebookUtils: Facebook initialized"), info.end());
}

TEST_F(FacebookUtilsTest, LoginResolvesWithTheTokenAndTheTokenAnswersTheQueries) {
    EXPECT_FALSE(FacebookUtils::IsLoggedIn());
    EXPECT_FALSE(FacebookUtils::FacebookUserId().has_value());
    // With nobody logged in, asking for the user id gives nothing while asking for the token
    // throws.
    EXPECT_THROW(FacebookUtils::AccessTokenString(), Engine::InvalidOperationException);

    std::string token = Await(FacebookUtils::Login({"public_profile", "user_friends"}));
    Remember(token);
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(StepsSoFar(), (Steps{"Login", "Login - success"}));
    EXPECT_TRUE(FacebookUtils::IsLoggedIn());
    EXPECT_EQ(FacebookUtils::AccessTokenString(), token);
    EXPECT_EQ(FacebookUtils::FacebookUserId(), "fb_1001");
    EXPECT_TRUE(FacebookUtils::HasUserFriendsPermission());

    FacebookUtils::Logout();
    EXPECT_FALSE(FacebookUtils::IsLoggedIn());
    EXPECT_FALSE(FacebookUtils::HasUserFriendsPermission());

    // The second login leaves out "user_friends", so the answer must come from the new token and
    // not from the first one.
    Remember(Await(FacebookUtils::Login({"public_profile"})));
    EXPECT_FALSE(FacebookUtils::HasUserFriendsPermission()) << "only the permissions asked for are granted";
}

TEST_F(FacebookUtilsTest, AClosedDialogIsAQuietCancel) {
    auto login = FacebookUtils::Login({"public_profile"});
    // The login is still waiting for the dialog here. Cancelling settles it within the call, so
    // the rejection can be read at once.
    EXPECT_TRUE(facebook_->CancelLogin());
    ASSERT_TRUE(login.IsRejected());
    EXPECT_TRUE(Engine::IsException<FacebookLoginCancelledException>(login.error()));
    EXPECT_EQ(StepsSoFar(), (Steps{"Login", "Login - cancelled"}));
    EXPECT_EQ(capture_->CrashLines(), (std::vector<std::string>{"FacebookUtils: Facebook login Cancelled"}));
    PollABit();
}

TEST_F(FacebookUtilsTest, AFailedLoginRejectsWithTheErrorText) {
    // This preference selects the identity the local provider logs in as; "fb_nobody" makes the
    // login fail. It has to be set before Login is called.
    Engine::Prefs::SetString("platform.social.facebook.identity", "fb_nobody");
    auto failure = AwaitFailure(FacebookUtils::Login({"public_profile"}));
    const auto* tovu = Engine::AsException<Core::Error::TovuException>(failure);
    ASSERT_NE(tovu, nullptr) << Engine::DescribeException(failure);
    EXPECT_FALSE(std::string(tovu->what()).empty());
    EXPECT_EQ(StepsSoFar(), (Steps{"Login", "Login - failed"}));
    // The error line and the exception must carry the same text, so the expected line is built
    // from the exception's message.
    EXPECT_EQ(
        capture_->CrashLines(),
        (std::vector<std::string>{std::string("FacebookUtils: error in Facebook login - ") + tovu->what()}));
}

TEST_F(FacebookUtilsTest, AnEmptyTokenWithoutAnErrorRejectsWithAnEmptyMessage) {
    auto scripted = std::make_shared<ScriptedFacebookClient>();
    // A default token has an empty tokenString, and the dialog reports no error with it. Login has
    // to notice the missing token by itself.
    scripted->dialogAnswer = FacebookAccessToken{};
    FacebookUtils::SetClient(scripted);
    auto login = FacebookUtils::Login({"public_profile"});
    ASSERT_TRUE(login.IsRejected());
    const auto* tovu = Engine::AsException<Core::Error::TovuException>(login.error());
    ASSERT_NE(tovu, nullptr);
    EXPECT_STREQ(tovu->what(), "");
    EXPECT_EQ(StepsSoFar(), (Steps{"Login", "Login - failed"}));
    EXPECT_EQ(capture_->CrashLines(),
              (std::vector<std::string>{"FacebookUtils: error in Facebook login - "}));
}

TEST_F(FacebookUtilsTest, InitResolvesWhenTheClientIsReadyAfterAFullProgressReport) {
    auto scripted = std::make_shared<ScriptedFacebookClient>();
    // A promise the test keeps open, so that the state before and after the client is ready can be
    // checked separately.
    scripted->initAnswer = Promise<>();
    FacebookUtils::SetClient(scripted);
    std::vector<float> progress;
    auto init = FacebookUtils::Init();
    // Attached while Init is still pending, in time for the report that comes just before it
    // resolves.
    init.Progress([&](float p) { progress.push_back(p); });
    EXPECT_TRUE(init.IsPending());
    EXPECT_EQ(StepsSoFar(), (Steps{"Init"}));
    scripted->initAnswer.Resolve();
    EXPECT_TRUE(init.IsResolved());
    // One report of 100 and no steps in between.
    EXPECT_EQ(progress, (std::vector<float>{100}));
    EXPECT_EQ(StepsSoFar(), (Steps{"Init", "Init Completed"}));
}

TEST_F(FacebookUtilsTest, AClientThatCannotStartRejectsInitWithAnErrorLine) {
    auto scripted = std::make_shared<ScriptedFacebookClient>();
    // Here the client throws from its Init instead of returning a rejected promise. FacebookUtils
    // must catch that, so the failure arrives through the promise.
    scripted->throwOnInit = true;
    FacebookUtils::SetClient(scripted);
    auto init = FacebookUtils::Init();
    ASSERT_TRUE(init.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::InvalidOperationException>(init.error()));
    EXPECT_EQ(StepsSoFar(), (Steps{"Init"}));
    // Logged as an exception, and once: the early return after the catch skips the handlers that
    // would log it too.
    EXPECT_EQ(capture_->CrashExceptions().size(), 1u);

    // Having no client at all must end the same way: rejected promises from Init and Login, and a
    // plain false from IsLoggedIn.
    FacebookUtils::SetClient(nullptr);
    EXPECT_TRUE(FacebookUtils::Init().IsRejected());
    EXPECT_TRUE(FacebookUtils::Login({}).IsRejected());
    EXPECT_FALSE(FacebookUtils::IsLoggedIn());
}

}  // namespace
}  // namespace Tovu::Services
