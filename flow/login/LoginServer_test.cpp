// End to end: the login view over the user manager, the sign-in client, the Facebook client and the Sign in
// with Apple provider, all against the local server and its social directory, started in-process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/Application.h"
#include "engine/net/HttpClient.h"
#include "engine/time/Clock.h"
#include "flow/login/LoginTesting.h"
#include "platform/auth/LocalAuthClient.h"
#include "platform/social/LocalAppleSignIn.h"
#include "platform/social/LocalFacebookClient.h"
#include "server/api/ApiService.h"
#include "server/api/ApiSettings.h"
#include "server/auth/AuthService.h"
#include "server/auth/FacebookUtils.h"
#include "server/auth/FirebaseUtils.h"
#include "server/user/UserManager.h"
#include "testserver/Server.h"

namespace Tovu::Login {
namespace {

using Strings = std::vector<std::string>;

class LoginServerTest : public Testing::LoginViewTest {
protected:
    LoginServerTest() {
        TestServer::Server::Options options;
        options.secret = "login-view-tests-local-server-secret";
        options.testControl = true;
        options.seed = 5;
        options.startTimeMs = 1767225600000;  // 2026-01-01T00:00:00Z
        server = std::make_unique<TestServer::Server>(options);
        server->Start();
        http = std::make_shared<Engine::HttpClient>();

        // The providers' own time-outs run on a clock that stands still: only replies end a wait here.
        Platform::LocalAuthClientOptions authOptions;
        authOptions.baseUrl = server->BaseUrl();
        authClient = std::make_shared<Platform::LocalAuthClient>(*http, netClock, authOptions);
        Platform::LocalFacebookClientOptions facebookOptions;
        facebookOptions.baseUrl = server->BaseUrl();
        facebook = std::make_shared<Platform::LocalFacebookClient>(*http, netClock, facebookOptions);
        Platform::LocalAppleSignInOptions appleOptions;
        appleOptions.baseUrl = server->BaseUrl();
        apple = std::make_shared<Platform::LocalAppleSignIn>(*http, netClock, appleOptions);
        Services::FirebaseUtils::SetAuth(authClient);
        Services::FacebookUtils::SetClient(facebook);

        Services::ServiceLocator::Initialize();
        auto& locator = *Services::ServiceLocator::Current();
        locator.Register<Services::IAuthService>(std::make_shared<Services::AuthService>());
        locator.Register<Services::IPopupService>(service);
        api->httpClient = http;
        api->apiSettings = std::make_shared<Services::API::ApiSettings>();
        api->apiSettings->url = server->BaseUrl();
        api->apiSettings->timeout = 10;
        api->versionStatus = std::make_shared<Core::IntVar>();
        Engine::Application::set_version("1.0.0");
        users->apiService = api;
        users->appleSignIn = apple;
        users->Init();
        locator.Register<Managers::UserManager>(users);

        // Completions arrive in the frame's services step, as in the game. A poll waits a few milliseconds
        // for socket activity, so a frame with a request on the wire ends when its reply has come.
        poller = h.engine().AddFramePoller("LoginServerTest.net", [this] {
            http->Poll(5);
            authClient->Update();
            facebook->Update();
            apple->Update();
        });
        BuildView();
        controller->Show();
        h.Tick();
    }
    ~LoginServerTest() override {
        h.engine().RemovePhaseHandler(poller);
        for (const auto& entry : h.log.entries()) {
            for (const auto& secret : secrets) {
                EXPECT_EQ(entry.text.find(secret), std::string::npos) << "a secret reached the console";
            }
        }
        Services::FacebookUtils::SetClient(nullptr);
        Services::FirebaseUtils::SetAuth(nullptr);
        Services::ServiceLocator::set_Current(nullptr);
        users.reset();
        api.reset();
        apple.reset();
        facebook.reset();
        authClient.reset();
        http.reset();
        server->Stop();
    }

    // Frames until the view has reported an outcome (or a long budget of game time has passed).
    bool RunUntilOutcome() {
        return h.RunUntil([this] { return !events.empty() && events.back() != "started"; }, 600);
    }
    void RememberSecrets() {
        if (auto token = facebook->currentAccessToken()) {
            secrets.push_back(token->tokenString);
        }
    }

    Engine::FakeClock netClock;
    std::unique_ptr<TestServer::Server> server;
    std::shared_ptr<Engine::HttpClient> http;
    std::shared_ptr<Platform::LocalAuthClient> authClient;
    std::shared_ptr<Platform::LocalFacebookClient> facebook;
    std::shared_ptr<Platform::LocalAppleSignIn> apple;
    std::shared_ptr<Services::API::ApiService> api = std::make_shared<Services::API::ApiService>();
    std::shared_ptr<Managers::UserManager> users = std::make_shared<Managers::UserManager>();
    Engine::Engine::HandlerId poller = 0;
    std::vector<std::string> secrets;
};

TEST_F(LoginServerTest, TheFacebookButtonSignsInWithFacebook) {
    Click(ViewButton("FacebookButton"));
    EXPECT_FALSE(ButtonsShown());
    ASSERT_TRUE(RunUntilOutcome());
    RememberSecrets();
    EXPECT_EQ(events, (Strings{"started", "success"})) << Engine::DescribeException(lastError);
    EXPECT_TRUE(users->IsFacebookLoggedIn());
    EXPECT_TRUE(users->IsLinkedWithFacebook());
    EXPECT_TRUE(users->IsNewUser());
    ASSERT_NE(authClient->currentUser(), nullptr);
}

TEST_F(LoginServerTest, TheAppleButtonSignsInWithApple) {
    // The Apple layout is hidden on this platform; its button still runs the flow when pressed from code.
    controller->OnAppleLoginClicked();
    ASSERT_TRUE(RunUntilOutcome());
    EXPECT_EQ(events, (Strings{"started", "success"})) << Engine::DescribeException(lastError);
    EXPECT_TRUE(users->IsAppleLoggedIn());
    EXPECT_FALSE(users->IsLinkedWithFacebook());
}

TEST_F(LoginServerTest, GuestThenGuestInThePromptSignsInAsANewGuest) {
    Click(ViewButton("GuestButton"));
    AnswerPrompt<Social::FbAreYouSurePopup>("GuestButton");
    ASSERT_TRUE(RunUntilOutcome());
    EXPECT_EQ(events, (Strings{"started", "success"})) << Engine::DescribeException(lastError);
    EXPECT_TRUE(users->IsGuestLoggedIn());
}

TEST_F(LoginServerTest, GuestThenFacebookInThePromptSignsInWithFacebook) {
    Click(ViewButton("GuestButton"));
    AnswerPrompt<Social::FbAreYouSurePopup>("FacebookButton");
    ASSERT_TRUE(RunUntilOutcome());
    RememberSecrets();
    EXPECT_EQ(events, (Strings{"started", "success"})) << Engine::DescribeException(lastError);
    EXPECT_TRUE(users->IsFacebookLoggedIn());
}

// The player closes the Facebook dialog while it is open: a quiet cancel, the buttons come back, nothing
// reaches the game server.
TEST_F(LoginServerTest, ClosingTheFacebookDialogCancelsQuietly) {
    Click(ViewButton("FacebookButton"));
    EXPECT_EQ(events, (Strings{"started"}));
    ASSERT_TRUE(facebook->CancelLogin()) << "the dialog should still be open";
    EXPECT_EQ(events, (Strings{"started", "cancelled"}));
    EXPECT_EQ(lastError, nullptr);
    EXPECT_TRUE(ButtonsShown());
    h.RunFrames(10);
    EXPECT_EQ(events, (Strings{"started", "cancelled"}));
    EXPECT_FALSE(users->IsLoggedIn());
    // A second try goes through.
    Click(ViewButton("FacebookButton"));
    ASSERT_TRUE(RunUntilOutcome());
    RememberSecrets();
    EXPECT_EQ(events, (Strings{"started", "cancelled", "started", "success"}));
}

// A later start-up with the account linked to Facebook (its server login failed, say): the login view shown
// again offers no guest button.
TEST_F(LoginServerTest, AFacebookLinkedAccountGetsNoGuestButton) {
    Click(ViewButton("FacebookButton"));
    ASSERT_TRUE(RunUntilOutcome());
    RememberSecrets();
    ASSERT_TRUE(users->IsLinkedWithFacebook());
    LoginController* first = controller;
    BuildView();
    ASSERT_NE(controller, first);
    controller->Show();
    EXPECT_FALSE(ViewButton("GuestButton")->gameObject()->activeInHierarchy());
    EXPECT_TRUE(ViewButton("FacebookButton")->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace Tovu::Login
