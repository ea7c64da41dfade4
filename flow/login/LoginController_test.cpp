// The login view over the real user manager, with the in-memory sign-in client, scripted Facebook and Apple
// providers and a scripted HTTP transport: which flow each button and prompt answer starts, the events the
// view raises and when its buttons hide and come back.
#include "flow/login/LoginController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/logger/TovuException.h"
#include "core/popups/PopupCancelledException.h"
#include "core/testing/TestLogCapture.h"
#include "engine/device/Application.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Destroy.h"
#include "engine/time/Clock.h"
#include "flow/login/LoginTesting.h"
#include "platform/auth/LocalAuthClient.h"
#include "platform/social/LocalAppleSignIn.h"
#include "platform/social/LocalFacebookClient.h"
#include "platform/testing/FakeAuthClient.h"
#include "platform/testing/ScriptedAppleSignIn.h"
#include "platform/testing/ScriptedFacebookClient.h"
#include "server/api/ApiService.h"
#include "server/api/ApiSettings.h"
#include "server/auth/AuthService.h"
#include "server/auth/FacebookUtils.h"
#include "server/auth/FirebaseUtils.h"
#include "server/messages/PlayableRepliesTestSupport.h"
#include "server/user/UserManager.h"
#include "testserver/Server.h"

namespace Tovu::Login {
namespace {

using Strings = std::vector<std::string>;
constexpr const char* kBase = "http://api.test";
constexpr const char* kFbToken = "fb-access-token-login-view-4711";
constexpr const char* kAppleToken = "apple-id-token-login-view-0815";

class LoginControllerTest : public Testing::LoginViewTest {
protected:
    LoginControllerTest() {
        capture = std::make_unique<Tovu::Testing::TestLogCapture>();  // also a fresh service locator
        facebook->dialogAnswer.tokenString = kFbToken;
        apple->credential.idToken = kAppleToken;
        apple->state = Platform::AppleCredentialState::NotFound;
        Services::FirebaseUtils::SetAuth(client);
        Services::FacebookUtils::SetClient(facebook);
        auto& locator = *Services::ServiceLocator::Current();
        locator.Register<Services::IAuthService>(std::make_shared<Services::AuthService>());
        locator.Register<Services::IPopupService>(service);

        auto owned = std::make_unique<Engine::FakeHttpTransport>();
        transport = owned.get();
        api->httpClient = std::make_shared<Engine::HttpClient>(std::move(owned));
        api->apiSettings = std::make_shared<Services::API::ApiSettings>();
        api->apiSettings->url = kBase;
        api->apiSettings->timeout = 7;
        api->versionStatus = std::make_shared<Core::IntVar>();
        Engine::Application::set_version("1.4.2");
        users->apiService = api;
        users->appleSignIn = apple;
        users->Init();
        locator.Register<Managers::UserManager>(users);

        client->AddIdentity("facebook.com", kFbToken, "fb_user_1", "Fay");
        client->AddIdentity("apple.com", kAppleToken, "apple_user_1", "Ann");
        BuildView();
        controller->Show();
        h.Tick();
    }
    ~LoginControllerTest() override {
        EXPECT_TRUE(capture->Leaks({kFbToken, kAppleToken}).empty());
        Services::FacebookUtils::SetClient(nullptr);
        Services::FirebaseUtils::SetAuth(nullptr);
        capture.reset();
    }

    // The server paths posted so far.
    Strings Posted() const {
        Strings out;
        for (const auto& r : transport->requests()) {
            out.push_back(r.url.substr(std::string(kBase).size()));
        }
        return out;
    }
    void Reply(const std::string& path, long status = 200,
               std::string body = Services::API::Testing::PlayableLoginReply()) {
        transport->EnqueueReply(Engine::HttpMethod::Post, kBase + path, status, std::move(body));
        api->httpClient->Poll();
    }
    Strings InfoLines() const { return capture->Console(Engine::LogType::Info); }
    static bool Has(const Strings& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::unique_ptr<Tovu::Testing::TestLogCapture> capture;
    std::shared_ptr<Platform::Testing::FakeAuthClient> client =
        std::make_shared<Platform::Testing::FakeAuthClient>();
    std::shared_ptr<Platform::Testing::ScriptedFacebookClient> facebook =
        std::make_shared<Platform::Testing::ScriptedFacebookClient>();
    std::shared_ptr<Platform::Testing::ScriptedAppleSignIn> apple =
        std::make_shared<Platform::Testing::ScriptedAppleSignIn>();
    Engine::FakeHttpTransport* transport = nullptr;
    std::shared_ptr<Services::API::ApiService> api = std::make_shared<Services::API::ApiService>();
    std::shared_ptr<Managers::UserManager> users = std::make_shared<Managers::UserManager>();
};

TEST_F(LoginControllerTest, TheViewIsBuiltHiddenAndShowBringsItAndItsButtonsUp) {
    // A second view, fresh from the builder: nothing of it shows and nothing of it woke.
    LoginController* fresh = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        Engine::Canvas* canvas2 = Engine::UiFactory::CreateCanvas("OtherCanvas", "Default", 1);
        fresh = BuildLoginView(*canvas2->transform());
    }
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->gameObject()->activeSelf());
    ASSERT_TRUE(fresh->buttons);
    fresh->buttons->SetActive(false);
    fresh->Show();
    EXPECT_TRUE(fresh->gameObject()->activeInHierarchy());
    EXPECT_TRUE(fresh->buttons->activeInHierarchy());
    // The default layout shows; the Apple layout never does here.
    EXPECT_TRUE(ButtonIn(fresh, "GuestButton")->gameObject()->activeInHierarchy());
    EXPECT_TRUE(ButtonIn(fresh, "FacebookButton")->gameObject()->activeInHierarchy());
    ASSERT_NE(ButtonIn(fresh, "AppleButton"), nullptr);
    EXPECT_FALSE(ButtonIn(fresh, "AppleButton")->gameObject()->activeInHierarchy());
    EXPECT_TRUE(events.empty());
}

// Scripted runs find the buttons by name: the view's while it shows, the prompt's while the prompt is open
// (the view's buttons are hidden then).
TEST_F(LoginControllerTest, ButtonsAreFoundByName) {
    ASSERT_NE(Engine::GameObject::Find("GuestButton"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("GuestButton"), ViewButton("GuestButton")->gameObject());
    EXPECT_EQ(Engine::GameObject::Find("FacebookButton"), ViewButton("FacebookButton")->gameObject());
    Engine::GameObject::Find("GuestButton")->GetComponent<Engine::Button>()->Press();
    h.Tick();
    auto* prompt = TopPopup<Social::FbAreYouSurePopup>();
    ASSERT_NE(prompt, nullptr);
    Engine::GameObject* found = Engine::GameObject::Find("FacebookButton");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, prompt->fbConnect->gameObject());
    found->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(Posted(), (Strings{"/login/facebook"}));
}

TEST_F(LoginControllerTest, GuestThenFacebookInThePromptRunsTheFacebookFlowAndStartsOnce) {
    Click(ViewButton("GuestButton"));
    EXPECT_FALSE(ButtonsShown()) << "the guest button hides the buttons before the prompt";
    EXPECT_TRUE(events.empty()) << "the prompt itself starts no login";
    AnswerPrompt<Social::FbAreYouSurePopup>("FacebookButton");
    EXPECT_EQ(facebook->dialogs, 1);
    EXPECT_EQ(Posted(), (Strings{"/login/facebook"}));
    EXPECT_EQ(events, (Strings{"started"}));
    Reply("/login/facebook");
    EXPECT_EQ(events, (Strings{"started", "success"}));
    EXPECT_TRUE(users->IsFacebookLoggedIn());
    EXPECT_TRUE(Has(InfoLines(), "Facebook login"));
    EXPECT_TRUE(Has(InfoLines(), "On Login Success"));
    EXPECT_FALSE(ButtonsShown()) << "on success the view stays as it is for the loading controller";
}

TEST_F(LoginControllerTest, GuestThenGuestInThePromptLogsInAsGuest) {
    Click(ViewButton("GuestButton"));
    AnswerPrompt<Social::FbAreYouSurePopup>("GuestButton");
    EXPECT_EQ(Posted(), (Strings{"/login/guest"}));
    EXPECT_EQ(facebook->dialogs, 0);
    EXPECT_EQ(events, (Strings{"started"}));
    Reply("/login/guest");
    EXPECT_EQ(events, (Strings{"started", "success"}));
    EXPECT_TRUE(users->IsGuestLoggedIn());
    EXPECT_TRUE(Has(InfoLines(), "Guest login"));
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());
}

// The guest button of a layout that offers Apple: each answer of its prompt, the close included.
TEST_F(LoginControllerTest, EachAnswerOfTheApplePromptStartsItsFlow) {
    struct Case {
        std::string button;
        std::string path;
        int facebookDialogs;
        int appleSheets;
    };
    const std::vector<Case> cases = {
        {"CloseButton", "/login/guest", 0, 0},
        {"FacebookButton", "/login/facebook", 1, 0},
        {"AppleButton", "/login/apple", 0, 1},
    };
    for (const Case& c : cases) {
        events.clear();
        transport->ClearRequests();
        facebook->dialogs = 0;
        apple->sheets.clear();
        controller->OnGuestLoginClicked(true);
        EXPECT_FALSE(ButtonsShown()) << c.button;
        AnswerPrompt<Social::FbAreYouSureWithApplePopup>(c.button);
        EXPECT_EQ(Posted(), (Strings{c.path})) << c.button;
        EXPECT_EQ(facebook->dialogs, c.facebookDialogs) << c.button;
        EXPECT_EQ(static_cast<int>(apple->sheets.size()), c.appleSheets) << c.button;
        Reply(c.path);
        EXPECT_EQ(events, (Strings{"started", "success"})) << c.button;
        h.Tick();
        EXPECT_FALSE(service->HasOpenPopups()) << c.button;
        controller->Show();
    }
}

TEST_F(LoginControllerTest, TheBackKeyOnTheApplePromptLogsInAsGuest) {
    controller->OnGuestLoginClicked(true);
    h.Tick();
    ASSERT_NE(TopPopup<Social::FbAreYouSureWithApplePopup>(), nullptr);
    ASSERT_TRUE(service->HandleBackButton());
    EXPECT_EQ(Posted(), (Strings{"/login/guest"}));
    EXPECT_EQ(events, (Strings{"started"}));
}

TEST_F(LoginControllerTest, ACancelledFacebookDialogIsNoErrorAndBringsTheButtonsBack) {
    facebook->cancelDialog = true;
    Click(ViewButton("FacebookButton"));
    EXPECT_EQ(facebook->dialogs, 1);
    EXPECT_EQ(events, (Strings{"started", "cancelled"}));
    EXPECT_EQ(lastError, nullptr);
    EXPECT_TRUE(ButtonsShown());
    EXPECT_TRUE(Posted().empty());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(LoginControllerTest, AFailedGuestLoginBringsTheButtonsBackAndCarriesTheFailure) {
    Click(ViewButton("GuestButton"));
    AnswerPrompt<Social::FbAreYouSurePopup>("GuestButton");
    EXPECT_FALSE(ButtonsShown());
    Reply("/login/guest", 500, "{}");
    EXPECT_EQ(events, (Strings{"started", "error"}));
    EXPECT_NE(lastError, nullptr);
    EXPECT_TRUE(ButtonsShown());
    EXPECT_FALSE(users->IsLoggedIn());
    // The view can be used again: a second try goes through.
    transport->ClearRequests();
    Click(ViewButton("GuestButton"));
    AnswerPrompt<Social::FbAreYouSurePopup>("GuestButton");
    Reply("/login/guest");
    EXPECT_EQ(events, (Strings{"started", "error", "started", "success"}));
}

TEST_F(LoginControllerTest, FailedFacebookAndAppleLoginsAreErrorsAndBringTheButtonsBack) {
    Click(ViewButton("FacebookButton"));
    EXPECT_FALSE(ButtonsShown());
    Reply("/login/facebook", 500, "{}");
    EXPECT_EQ(events, (Strings{"started", "error"}));
    EXPECT_TRUE(ButtonsShown());

    events.clear();
    apple->failSheet = true;
    controller->OnAppleLoginClicked();
    EXPECT_EQ(events, (Strings{"started", "error"}));
    ASSERT_NE(lastError, nullptr);
    EXPECT_NE(Engine::DescribeException(lastError).find("sheet broke"), std::string::npos);
    EXPECT_TRUE(ButtonsShown());
    EXPECT_TRUE(Has(InfoLines(), "Apple login Clicked"));
}

// A prompt that fails (here: closed by a restart) is an error of the view, so its buttons do not stay
// hidden.
TEST_F(LoginControllerTest, AFailedPromptIsAnErrorAndBringsTheButtonsBack) {
    Click(ViewButton("GuestButton"));
    h.Tick();
    ASSERT_TRUE(service->IsOpen<Social::FbAreYouSurePopup>());
    service->CloseAllPopups();
    EXPECT_EQ(events, (Strings{"error"}));
    EXPECT_TRUE(Engine::IsException<Core::PopupCancelledException>(lastError));
    EXPECT_TRUE(ButtonsShown());
    EXPECT_TRUE(Posted().empty());
}

// The plain prompt answers only Facebook or Guest; should anything else come back, no login starts and the
// player is not left on a view without buttons.
TEST_F(LoginControllerTest, AnUnexpectedAnswerOfThePlainPromptStartsNothingAndBringsTheButtonsBack) {
    Click(ViewButton("GuestButton"));
    h.Tick();
    auto* prompt = TopPopup<Social::FbAreYouSurePopup>();
    ASSERT_NE(prompt, nullptr);
    prompt->Answer(LoginMethod::Apple);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Posted().empty());
    EXPECT_TRUE(apple->sheets.empty());
    EXPECT_TRUE(ButtonsShown());
}

TEST_F(LoginControllerTest, APromptWithoutTemplateIsAnError) {
    Engine::TemplateRegistry::Shared().Unregister(Social::AreYouSurePopupPaths::FbAreYouSurePopup);
    Click(ViewButton("GuestButton"));
    EXPECT_EQ(events, (Strings{"error"}));
    EXPECT_TRUE(ButtonsShown());
}

TEST_F(LoginControllerTest, WithoutAUserManagerALoginIsAnErrorNotACrash) {
    Services::ServiceLocator::Current()->Unregister<Managers::UserManager>();
    Click(ViewButton("FacebookButton"));
    EXPECT_EQ(events, (Strings{"started", "error"}));
    EXPECT_TRUE(ButtonsShown());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

// The view goes with its scene while a login is on the wire: the late reply reaches nothing.
TEST_F(LoginControllerTest, AReplyAfterTheViewIsGoneIsIgnored) {
    Click(ViewButton("FacebookButton"));
    EXPECT_EQ(events, (Strings{"started"}));
    Engine::Destroy(controller->gameObject());
    h.Tick();
    Reply("/login/facebook");
    EXPECT_EQ(events, (Strings{"started"}));
    EXPECT_TRUE(users->IsFacebookLoggedIn());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

// A listener that throws on success is reported, not lost inside the promise chain.
TEST_F(LoginControllerTest, AThrowingSuccessListenerIsReported) {
    std::vector<std::string> unhandled;
    Engine::Promise<>::UnhandledRejection().Add(
        [&](const std::exception_ptr& e) { unhandled.push_back(Engine::DescribeException(e)); });
    controller->LoginSuccess.Add([] { throw Core::Error::TovuException("listener broke"); });
    Click(ViewButton("FacebookButton"));
    Reply("/login/facebook");
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_NE(unhandled[0].find("listener broke"), std::string::npos);
}

TEST_F(LoginControllerTest, TheGuestButtonHidesForAFacebookLinkedAccount) {
    // Unlinked: shown.
    EXPECT_TRUE(ViewButton("GuestButton")->gameObject()->activeInHierarchy());
    // Linked with Facebook (a stored sign-in whose server login failed): the next showing hides it.
    ASSERT_TRUE(
        Services::ServiceLocator::GetS<Services::IAuthService>()->LoginAsFacebook(kFbToken).IsResolved());
    ASSERT_TRUE(users->IsLinkedWithFacebook());
    controller->gameObject()->SetActive(false);
    controller->Show();
    EXPECT_FALSE(ViewButton("GuestButton")->gameObject()->activeInHierarchy());
    EXPECT_TRUE(ViewButton("FacebookButton")->gameObject()->activeInHierarchy());
}

// End to end: the login view over the user manager, the sign-in client, the Facebook client and the Sign in
// with Apple provider, all against the local server and its social directory, started in-process.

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
