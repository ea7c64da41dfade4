// The build screen against the local game server: a new guest builds a whole covel, moves on, and a build
// the server refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "covel/build/BuildScreenTestSupport.h"
#include "covel/build/CovelCompleteController.h"
#include "covel/views/BuildItemView.h"
#include "covel/views/CovelView.h"
#include "engine/device/Application.h"
#include "engine/net/HttpClient.h"
#include "server/api/ApiService.h"
#include "server/api/ApiSettings.h"
#include "server/messages/LoginRequest.h"
#include "server/messages/LoginResponse.h"
#include "server/testing/ServerTokenAuth.h"
#include "testserver/Server.h"

namespace Tovu::Covel {
namespace {

namespace fs = std::filesystem;

// The covel service's positions, read from the player's state as the server wrote it.
class ServerCovelService final : public Services::NullCovelService {
public:
    std::shared_ptr<User::UserModel> user;
    // Reads `user` without a check, so the fixture must set it before anything asks. The index
    // counts from 0 while ids are strings: in these tests covel "2" has index 1.
    int ActiveCovelIndex() const override { return user->mapConfig->IndexOfCovelId(user->ActiveCovelId()); }
    // Already resolved, so the screen never waits for its view. The same five-building covel is
    // returned whichever covel is active.
    Engine::Promise<std::shared_ptr<ICovelViewTemplate>> GetCurrentCovelView() override {
        return Engine::Promise<std::shared_ptr<ICovelViewTemplate>>::Resolved(Testing::FiveBuildingCovel());
    }
};

// Each test gets its own server, logged-in guest and open build screen. Requests go over real
// HTTP, and they and the frames advance only while a test runs Settle or ticks the harness.
class BuildScreenServerTest : public ::testing::Test {
protected:
    BuildScreenServerTest() {
        // mkdtemp overwrites the X characters in place, so it needs a writable string, and the
        // path is read back from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "tovu-build-screen-XXXXXX").string();
        // An EXPECT, because googletest's ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        h.scene();
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));

        TestServer::Server::Options options;
        options.secret = "build-screen-tests-secret";
        // A fixed seed and start time give the server the same starting point in each run.
        options.seed = 11;
        options.startTimeMs = 1767225600000;
        // The tests post to two special endpoints: /debugFunctions to hand out gold and
        // /_test/fault to make a build fail.
        options.debugFunctions = true;
        options.testControl = true;
        options.bundlesDir = (root / "bundles").string();
        server = std::make_unique<TestServer::Server>(options);
        server->Start();
        http = std::make_shared<Engine::HttpClient>();
        auth = std::make_shared<Services::Testing::ServerTokenAuth>(*http, server->BaseUrl());
        Services::ServiceLocator::Initialize();
        auto& locator = *Services::ServiceLocator::Current();
        // The services go into the locator before the screen is made, so that whatever looks them
        // up finds these recorders.
        locator.Register<Services::IAuthService>(auth);
        locator.Register<Audio::ISoundService>(sound);
        locator.Register<Services::ISalesService>(sales);
        locator.Register<Services::IBragService>(brag);
        locator.Register<Rewards::IRewardsService>(rewards);
        api = std::make_shared<Services::API::ApiService>();
        api->httpClient = http;
        api->apiSettings = std::make_shared<Services::API::ApiSettings>();
        api->apiSettings->url = server->BaseUrl();
        api->apiSettings->timeout = 10;
        Engine::Application::set_version("1.0.0");
        wired = std::make_unique<Services::Testing::WiredState>(api);
        user = wired->state->userModel;
        // The user model first exists once the wired state is made, so the covel service can only
        // receive it here.
        covels->user = user;

        // The guest logs in before the screen opens, because the active covel and the gold come
        // from the server's state.
        auto login = api->LoginGuestUser({});
        Settle([&] { return !login.IsPending(); });
        EXPECT_TRUE(login.IsResolved());

        errorKey = errorEvent->RegisterListener([this](const std::any& payload) {
            // The pointer form of any_cast gives null for another payload type, so such events are
            // passed over instead of throwing.
            if (const auto* e = std::any_cast<Error::ErrorEventArgs>(&payload)) {
                errors.push_back(*e);
            }
        });
        BuildScreenWiring wiring;
        wiring.errorEvent = errorEvent;
        wiring.toggleTopBarEvent = std::make_shared<Core::Events::GameEventArg>();
        wiring.uiActionEvent = std::make_shared<Core::Events::GameEventArg>();
        wiring.userDataUpdated = std::make_shared<Core::Events::GameEvent>();
        wiring.userModel = user;
        wiring.pendingActionsCount = pending;
        wiring.apiService = api;
        wiring.covelService = covels;
        templates = std::make_unique<Testing::ScopedBuildScreenTemplates>(wiring);
        {
            // The inner braces end this scope before the first tick, and by then the container has
            // its screen template.
            Engine::SceneManager::BuildScope build;
            Engine::Canvas* canvas = Engine::UiFactory::CreateCanvas("GameCanvas");
            Engine::GameObject* object = Engine::GameObject::CreateUI("BuildContainer", canvas->transform());
            Engine::UiFactory::Stretch(*object->rectTransform());
            container = object->AddComponent<BuildContainer>();
            container->screenTemplate = BuildScreenPaths::Screen;
        }
        h.Tick();
        // This promise stands for the whole stay on the screen: pending while it is open, true
        // when the player moves on to the next covel, false when the screen is left.
        run = container->Enter(Data::BuildData{}, true);
        container->Activate();
        h.Tick();
    }
    ~BuildScreenServerTest() override {
        // A test may already have left the screen, and then there is no controller to dispose of.
        if (container->controller) {
            container->Dispose();
        }
        h.Tick();
        errorEvent->UnregisterListener(errorKey);
        // Open requests are cancelled while the client and server still exist. The token helper
        // was built on a reference to the client, so it is let go before the client, and the
        // server stops last.
        http->CancelAll();
        api->httpClient = nullptr;
        wired.reset();
        Services::ServiceLocator::set_Current(nullptr);
        auth.reset();
        http.reset();
        server->Stop();
        // With an error code remove_all reports failure without throwing, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Frames (with the server's replies taken in each) until `done` holds; false after 30 s of real time.
    bool Settle(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) {
                return true;
            }
            http->Poll(5);
            h.Tick();
        }
        // One more look, since the last frame before the deadline may have brought the result.
        return done();
    }
    void Debug(const std::string& json) {
        auto reply =
            http->Post(server->BaseUrl() + "/debugFunctions", R"({"data": )" + json + "}",
                       {{"Authorization", "Bearer " + auth->token}, {"Content-Type", "application/json"}});
        // A failed ASSERT here leaves only this helper, not the test that called it; the test is
        // still marked as failed.
        ASSERT_TRUE(Settle([&] { return !reply.IsPending(); }));
        ASSERT_TRUE(reply.IsResolved());
        ASSERT_EQ(reply.value().status, 200) << reply.value().body;
    }
    BuildController* Screen() const { return container->controller.Get(); }
    // The first building of the screen's covel view that can still be built.
    std::string NextToBuild() const {
        for (BuildItemView* item : Screen()->covelView->Items()) {
            if (!item->Data.IsComplete()) {
                return item->Data.type;
            }
        }
        // An empty string means that every building is complete.
        return {};
    }
    // Both parts are needed: the counter may be held by something other than a build, as the
    // complete view does.
    bool Idle() const { return pending->value == 0 && Screen()->activeBuilds.empty(); }

    // Members are destroyed in reverse order, so the harness, declared first, goes after
    // everything that may still use its scene.
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    fs::path root;
    std::unique_ptr<TestServer::Server> server;
    std::shared_ptr<Engine::HttpClient> http;
    std::shared_ptr<Services::Testing::ServerTokenAuth> auth;
    std::shared_ptr<Services::API::ApiService> api;
    std::unique_ptr<Services::Testing::WiredState> wired;
    std::shared_ptr<User::UserModel> user;
    // The services and recorders are created by these initialisers, before the constructor's body
    // runs and registers them.
    std::shared_ptr<ServerCovelService> covels = std::make_shared<ServerCovelService>();
    std::shared_ptr<Testing::RecordingSoundService> sound =
        std::make_shared<Testing::RecordingSoundService>();
    std::shared_ptr<Testing::RecordingSalesService> sales =
        std::make_shared<Testing::RecordingSalesService>();
    std::shared_ptr<Testing::RecordingBragService> brag = std::make_shared<Testing::RecordingBragService>();
    std::shared_ptr<Testing::RecordingRewardsService> rewards =
        std::make_shared<Testing::RecordingRewardsService>();
    std::shared_ptr<Core::Events::GameEventArg> errorEvent = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::CounterVar> pending = std::make_shared<Core::CounterVar>();
    Engine::DelegateKey errorKey;
    std::vector<Error::ErrorEventArgs> errors;
    BuildContainer* container = nullptr;
    Engine::Promise<bool> run;
    std::unique_ptr<Testing::ScopedBuildScreenTemplates> templates;
};

TEST_F(BuildScreenServerTest, ANewGuestBuildsTheWholeFirstCovelAndMovesOnToTheNext) {
    ASSERT_EQ(covels->ActiveCovelIndex(), 0);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_EQ(Screen()->covelView->Items().size(), 5u);
    // Plenty of gold, so that cost does not stop a build and only the flow is tested.
    Debug(R"({"functionName": "GetGold", "goldAmount": 100000000})");
    int levelsLeft = 0;
    for (BuildItemView* item : Screen()->covelView->Items()) {
        // Counts the levels still to build: a building at 1 of 3 adds 2.
        levelsLeft += item->Data.maxProgress - item->Data.progress;
    }
    int builds = 0;
    // The cap of 40 ends the loop if the covel never completes; the checks after it then fail
    // instead of the test hanging.
    while (!Screen()->shouldMoveToNextCovel && builds < 40) {
        const std::string type = NextToBuild();
        ASSERT_FALSE(type.empty()) << "every building is complete, yet the covel is not";
        // Looked up again for each build, because the next type to build can change and its
        // control hides while a build runs.
        Engine::GameObject* button = Engine::GameObject::Find("UpgradeButton_" + type);
        ASSERT_NE(button, nullptr) << type;
        ASSERT_TRUE(button->activeInHierarchy()) << type;
        button->GetComponent<Engine::Button>()->Press();
        ++builds;
        // After the last build the complete view holds the pending count at 1, so Idle alone might
        // never come true.
        ASSERT_TRUE(Settle([&] { return Idle() || Screen()->shouldMoveToNextCovel; })) << type;
        // The message reads errors[0] only when the assertion fails, which is when the list has an
        // entry.
        ASSERT_TRUE(errors.empty()) << Engine::DescribeException(errors[0].exception);
    }
    EXPECT_EQ(builds, levelsLeft) << "one build per level";
    ASSERT_TRUE(Screen()->shouldMoveToNextCovel);
    ASSERT_TRUE(Settle([&] { return Screen()->covelCompleteView() != nullptr; }));
    EXPECT_EQ(pending->value, 1) << "the complete view holds the game until the player moves on";
    // The screen still shows the finished covel while the player stands on the next one.
    EXPECT_EQ(Screen()->activeCovelIndex, 0);
    EXPECT_EQ(covels->ActiveCovelIndex(), 1);
    for (BuildItemView* item : Screen()->covelView->Items()) {
        EXPECT_TRUE(item->Data.IsComplete()) << item->Data.type;
    }
    EXPECT_GT(user->xp->value, 0);

    Engine::GameObject* next = Engine::GameObject::Find("NextCovelButton");
    ASSERT_NE(next, nullptr);
    // No frame runs between this press and the checks, so the screen must resolve within the press
    // itself.
    next->GetComponent<Engine::Button>()->Press();
    ASSERT_TRUE(run.IsResolved());
    EXPECT_TRUE(run.value());
    EXPECT_EQ(pending->value, 0);
    EXPECT_EQ(user->ActiveCovelId(), "2");
}

TEST_F(BuildScreenServerTest, ARefusedBuildRaisesTheErrorWithARefreshAndKeepsTheDeduction) {
    // Gold and cost are read before the press, since the press changes the gold.
    const std::int64_t gold = user->gold->value;
    const std::string type = NextToBuild();
    const std::int64_t cost = (*user->covelConfig)[type]->BuildCost();
    ASSERT_LE(cost, gold) << "a new guest can afford the first build";
    // Arms the server to answer the build request with status 500, and waits for the confirmation
    // so that the press cannot overtake it.
    auto armed = http->Post(server->BaseUrl() + "/_test/fault", R"({"path": "/build", "status": 500})",
                            {{"Content-Type", "application/json"}});
    ASSERT_TRUE(Settle([&] { return !armed.IsPending(); }));
    ASSERT_TRUE(armed.IsResolved());
    ASSERT_EQ(armed.value().status, 200) << armed.value().body;
    Engine::GameObject::Find("UpgradeButton_" + type)->GetComponent<Engine::Button>()->Press();
    // Waits for the error and for the build to be cleared away, as the checks below look at both.
    ASSERT_TRUE(Settle([&] { return !errors.empty() && Idle(); }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].errorHandle, Error::ErrorEventArgs::ErrorHandle::Refresh);
    // The price stays taken after the refusal: with 1000 gold and a cost of 300, 700 is expected,
    // not 1000.
    EXPECT_EQ(user->gold->value, gold - cost);
    // A refused build does not close the screen.
    EXPECT_TRUE(run.IsPending());
    // The building's control is back for another try.
    EXPECT_TRUE(Engine::GameObject::Find("UpgradeButton_" + type)->activeInHierarchy());
}

TEST_F(BuildScreenServerTest, LeavingTheScreenResolvesItWithFalse) {
    // Leaving resolves the promise at once, without a frame in between.
    container->Dispose();
    ASSERT_TRUE(run.IsResolved());
    EXPECT_FALSE(run.value());
}

}  // namespace
}  // namespace Tovu::Covel
