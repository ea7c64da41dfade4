// The covel service over the player's state as the local server writes it: the map and claimables of its
// login and build replies, and a super covel's buildings pack served under "/bundles/".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "covel/services/CovelService.h"
#include "engine/device/Application.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/EngineHarness.h"
#include "server/api/ApiService.h"
#include "server/api/ApiSettings.h"
#include "server/assets/AssetLoader.h"
#include "server/assets/CovelAssetsService.h"
#include "server/messages/BuildRequest.h"
#include "server/messages/BuildResponse.h"
#include "server/messages/LoginRequest.h"
#include "server/messages/LoginResponse.h"
#include "server/state/StateTestSupport.h"
#include "server/testing/ServerTokenAuth.h"
#include "testserver/Server.h"

namespace Tovu::Covel {
namespace {

namespace fs = std::filesystem;
using Assets::AssetLoader;
using Assets::CovelAssetsService;

// The parent directories are made first because an ofstream creates a file but not its folder. The
// stream is a temporary, so the text is flushed and the file closed when the statement ends,
// before the server can be asked for it.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Runs the service against a live local server: replies to API calls update the wired models, and
// the service reads those same models. Debug calls go around the API client, so they change the
// server's state only; a test needs an API reply afterwards to bring the client up to date.
class CovelServiceServerTest : public ::testing::Test {
protected:
    CovelServiceServerTest() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string of its own. Each test gets a fresh folder and shares no download cache with
        // another.
        std::string pattern = (fs::temp_directory_path() / "tovu-covel-server-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The super covel of the local server's map is the third, with pack id "c3".
        Write(root / "bundles" / "manifest.json", R"({"c3/buildings": "1"})");
        // The manifest key "c3/buildings" is also the folder path below the bundles directory. The
        // index ties the asset name to its file.
        Write(root / "bundles" / "c3" / "buildings" / "index.json",
              R"({"assets": [{"name": "SuperCovelAssetsConfig", "file": "SuperCovelAssetsConfig.json"}]})");
        Write(root / "bundles" / "c3" / "buildings" / "SuperCovelAssetsConfig.json",
              R"({"$type": "SuperCovelAssets", "newCovelMessage": "Welcome to the super covel",
                  "newCovelGraphics": "Covels/NewGraphics", "completeSuperText": "Super covel done",
                  "completeCovelGraphics": "Covels/DoneGraphics"})");

        TestServer::Server::Options options;
        options.secret = "covel-service-tests-secret";
        options.seed = 5;
        options.startTimeMs = 1767225600000;
        options.debugFunctions = true;
        options.bundlesDir = (root / "bundles").string();
        server = std::make_unique<TestServer::Server>(options);
        // The server is started before its BaseUrl() is read, since the auth service, the API
        // settings and the loader config below all build on that address.
        server->Start();
        http = std::make_shared<Engine::HttpClient>();
        auth = std::make_shared<Services::Testing::ServerTokenAuth>(*http, server->BaseUrl());
        Services::ServiceLocator::Current()->Register<Services::IAuthService>(auth);
        api = std::make_shared<Services::API::ApiService>();
        api->httpClient = http;
        api->apiSettings = std::make_shared<Services::API::ApiSettings>();
        api->apiSettings->url = server->BaseUrl();
        api->apiSettings->timeout = 10;
        Engine::Application::set_version("1.0.0");
        wired = std::make_unique<Services::Testing::WiredState>(api);

        // The types are registered before anything is loaded, because the JSON of the pack and of
        // AssetLoader.json names its type in "$type".
        RegisterCovelServiceAssetTypes();
        AssetLoader::RegisterAssetType(Engine::AssetTypeRegistry::Shared());
        h.resources->Add("AssetLoader.json",
                         R"({"$type": "AssetLoader", "assetLoaderConfig": {"environment": 3,
                             "url": ")" +
                             server->BaseUrl() + R"(/bundles"}})");
        // The loader instance is shared by the tests of a process. It is dropped before the new
        // environment is set, so the next Instance() call works with this test's server address
        // and folders.
        AssetLoader::ResetInstanceForTests();
        AssetLoader::SetEnvironment({http.get(), root / "cache", root / "shipped", &h.engine()});
        CovelAssetsService::SetCurrentCovelId(std::nullopt);

        // The service shares these models with the wired state instead of holding copies, so a
        // login or build reply shows in its answers at once.
        service.userModel = wired->state->userModel;
        service.claimableRewardsModel = wired->state->claimableRewardsListModel;
        service.nextLootTarget = wired->state->nextLootModel;
        service.dictionaryConfig = std::make_shared<Dictionary::DictionaryConfig>();
        // Each popup request is recorded and answered with a resolved promise, so the reward flow
        // runs to its end without any popup on screen.
        service.showCollectPopup = [this](const CovelCollectPopupData& data) {
            shown.push_back(data);
            return Engine::Promise<>::Resolved();
        };

        // The login gives the models their map and active covel. The promise can resolve only
        // while Settle() polls the client, so it is checked afterwards.
        auto login = api->LoginGuestUser({});
        Settle();
        EXPECT_TRUE(login.IsResolved());
        // As the loading screen does before the game scene: the pack list of the server.
        auto packs = AssetLoader::Instance()->Initialize(false, "");
        Settle();
        EXPECT_TRUE(packs.IsResolved());
    }
    // Users go before what they use: the service and the loader are let go first, open requests
    // are cancelled while the client still exists, and the server stops only after the client is
    // released. The folder is removed with an error code because an exception leaving a destructor
    // would end the process.
    ~CovelServiceServerTest() override {
        service.Dispose();
        AssetLoader::ResetInstanceForTests();
        AssetLoader::SetEnvironment({});
        CovelAssetsService::SetCurrentCovelId(std::nullopt);
        http->CancelAll();
        api->httpClient = nullptr;
        wired.reset();
        Services::ServiceLocator::Current()->Unregister<Services::IAuthService>();
        auth.reset();
        http.reset();
        server->Stop();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Polls the network and ticks the engine in turn, since a reply handled in a tick may send the
    // next request. It gives up after 600 frames or 20 seconds, so a promise that hangs fails the
    // test's own check instead of blocking the run.
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int frame = 0; frame < 600 && std::chrono::steady_clock::now() < deadline; ++frame) {
            http->Poll(20);
            h.Tick();
            // No pending request is not enough in the first frames, as a follow-up may not have
            // been sent yet. The earliest exit is at frame 3, after four rounds.
            if (http->pendingCount() == 0 && frame > 2) {
                break;
            }
        }
    }
    // The argument must be a complete JSON object, as it is pasted in as the value of "data". A
    // failed ASSERT leaves this helper only, and the calling test goes on.
    void Debug(const std::string& json) {
        auto reply =
            http->Post(server->BaseUrl() + "/debugFunctions", R"({"data": )" + json + "}",
                       {{"Authorization", "Bearer " + auth->token}, {"Content-Type", "application/json"}});
        Settle();
        ASSERT_TRUE(reply.IsResolved());
        ASSERT_EQ(reply.value().status, 200) << reply.value().body;
    }
    // Builds the player's covel to its end: the reply moves the player on to the next covel.
    void FinishCovel() {
        Debug(R"({"functionName": "GetGold", "goldAmount": 100000000})");
        Debug(R"({"functionName": "CovelBuildToLastItem"})");
        BuildRequest request;
        request.type = "ship";
        // The last step goes through the API client and not through Debug(), because its reply is
        // what updates the wired models.
        auto build = api->Build(request);
        Settle();
        ASSERT_TRUE(build.IsResolved());
    }

    // Declared first and so destroyed last: the loader environment holds a pointer to this
    // harness's engine.
    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    fs::path root;
    std::unique_ptr<TestServer::Server> server;
    std::shared_ptr<Engine::HttpClient> http;
    std::shared_ptr<Services::Testing::ServerTokenAuth> auth;
    std::shared_ptr<Services::API::ApiService> api;
    std::unique_ptr<Services::Testing::WiredState> wired;
    CovelService service;
    std::vector<CovelCollectPopupData> shown;
};

// Ids count from "1" but positions from 0, so id "4" is position 3 with pack "c4", while
// IsSuperCovel(2) asks about "c3". The player starts at position 0, which makes the previous
// position -1.
TEST_F(CovelServiceServerTest, TheServersMapAnswersThePositionQuestions) {
    EXPECT_EQ(service.ActiveCovelIndex(), 0);
    EXPECT_EQ(service.PreviousCovelIndex(), -1);
    EXPECT_EQ(service.CurrentCovelBundleId(), "c1");
    EXPECT_EQ(service.BundleIds(), (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}));
    EXPECT_EQ(service.CovelIds(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(service.GetNextCovelBundleId(0), "c2");
    EXPECT_EQ(service.GetNextCovelBundleId(4), std::nullopt);
    EXPECT_EQ(service.GetCovelBundleId("4"), "c4");
    EXPECT_TRUE(service.IsSuperCovel(2));
    EXPECT_FALSE(service.IsSuperCovel(0));
    // Nothing waits for a covel's claim after a first login.
    EXPECT_TRUE(service.ShowNewCovelRewardsIfNeeded().IsResolved());
    EXPECT_TRUE(service.ShowSuperCovelCompleteRewardsIfNeeded(2).IsResolved());
    EXPECT_TRUE(shown.empty());
}

TEST_F(CovelServiceServerTest, ReachingAndFinishingTheSuperCovelShowTheirRewards) {
    // Id 2 is map position 1. Finishing that covel moves the player to position 2, the super
    // covel.
    Debug(R"({"functionName": "MoveToCovel", "covelId": 2})");
    FinishCovel();  // the second covel: the player stands on the super covel
    ASSERT_EQ(service.ActiveCovelIndex(), 2);
    // The active covel is super, so its texts must first be fetched from the "c3/buildings" pack;
    // hence the Settle() before the checks.
    auto reached = service.ShowNewCovelRewardsIfNeeded();
    Settle();
    ASSERT_TRUE(reached.IsResolved())
        << (reached.IsRejected() ? Engine::DescribeException(reached.error()) : "pending");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, CovelCollectPopupData::Kind::SuperNewCovelRewards);
    EXPECT_EQ(shown[0].claimableSource, "covelComplete");
    EXPECT_EQ(shown[0].subtitle, "Welcome to the super covel");
    EXPECT_EQ(shown[0].extraGraphics, "Covels/NewGraphics");
    // No super-covel reward waits yet: the super covel is not finished.
    EXPECT_TRUE(service.ShowSuperCovelCompleteRewardsIfNeeded(2).IsResolved());
    EXPECT_EQ(shown.size(), 1u);

    shown.clear();
    FinishCovel();  // the super covel itself
    ASSERT_EQ(service.ActiveCovelIndex(), 3);
    // Both requests are started before either is settled. The active covel at position 3 is plain
    // and needs no pack, so its popup comes first; the other asks about position 3 - 1 = 2, the
    // super covel just finished.
    auto next = service.ShowNewCovelRewardsIfNeeded();
    auto done = service.ShowSuperCovelCompleteRewardsIfNeeded(service.PreviousCovelIndex());
    Settle();
    ASSERT_TRUE(next.IsResolved());
    ASSERT_TRUE(done.IsResolved());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, CovelCollectPopupData::Kind::TapToCollect);
    EXPECT_EQ(shown[0].claimableSource, "covelComplete");
    EXPECT_EQ(shown[1].kind, CovelCollectPopupData::Kind::SuperNewCovelRewards);
    EXPECT_EQ(shown[1].claimableSource, "superCovelComplete");
    EXPECT_EQ(shown[1].subtitle, "Super covel done");
    EXPECT_EQ(shown[1].extraGraphics, "Covels/DoneGraphics");
}

}  // namespace
}  // namespace Tovu::Covel
