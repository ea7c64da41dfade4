// The welcome bonus end to end: the tap-to-collect popup over the real rewards service against the local
// server, frame by frame.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "core/ui/CollectAnimationTarget.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/device/Application.h"
#include "engine/net/HttpClient.h"
#include "engine/time/Time.h"
#include "engine/ui/UiFactory.h"
#include "server/api/ApiService.h"
#include "server/api/ApiSettings.h"
#include "server/messages/ClaimRewardsResponse.h"
#include "server/messages/LoginRequest.h"
#include "server/messages/LoginResponse.h"
#include "server/state/StateTestSupport.h"
#include "server/testing/ServerTokenAuth.h"
#include "server/timers/IProgressIndicatorService.h"
#include "slot/collectpopups/CollectPopupTemplates.h"
#include "slot/collectpopups/TapToCollectPopup.h"
#include "slot/rewards/BurstParticleTemplates.h"
#include "slot/rewards/RewardsService.h"
#include "slot/rewards/RewardsTopBarBuilder.h"
#include "slot/rewardviews/RewardViewTemplates.h"
#include "testserver/Server.h"

namespace Tovu::Rewards {
namespace {

// Keeps starts and stops in one list, so a test can check their order and number together.
class RecordingIndicator final : public Timers::IProgressIndicatorService {
public:
    std::vector<std::string> calls;
    void StartIndicator(const std::string& id) override { calls.push_back("start " + id); }
    void StopIndicator(const std::string& id) override { calls.push_back("stop " + id); }
};

// Runs the real client services against a server in the same process. The constructor builds from
// the bottom up: resources, server, HTTP and API, state models, rewards service, templates, scene,
// then a guest login, so a test begins with a logged-in player.
class CollectPopupsServerTest : public UI::Testing::PopupSceneTest {
protected:
    CollectPopupsServerTest() {
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
        TestServer::Server::Options options;
        // Fixed values, so that the server is set up the same way on each run.
        options.secret = "collect-popups-tests-secret";
        options.seed = 11;
        options.startTimeMs = 1767225600000;
        server = std::make_unique<TestServer::Server>(options);
        // Started before its base URL is read for the token service and the API settings below.
        server->Start();
        http = std::make_shared<Engine::HttpClient>();
        auth = std::make_shared<Services::Testing::ServerTokenAuth>(*http, server->BaseUrl());
        auto& locator = *Services::ServiceLocator::Current();
        locator.Register<Services::IAuthService>(auth);
        api = std::make_shared<Services::API::ApiService>();
        api->httpClient = http;
        api->apiSettings = std::make_shared<Services::API::ApiSettings>();
        api->apiSettings->url = server->BaseUrl();
        api->apiSettings->timeout = 10;
        Engine::Application::set_version("1.0.0");
        wired = std::make_unique<Services::Testing::WiredState>(api);

        rewards = RewardsService::Load();
        if (rewards == nullptr) {
            // Fatal assertions cannot be used in a constructor, so the failure is recorded and the
            // setup ends here. The destructor still runs after this return, and resetting the
            // subscriptions that were never made does no harm.
            ADD_FAILURE() << "no RewardsService among the resources";
            return;
        }
        // The service works on the same model objects that the wired state updates from server
        // replies. All four fields are filled before Init is called.
        rewards->claimableRewardsModel = wired->state->claimableRewardsListModel;
        rewards->userModel = wired->state->userModel;
        rewards->apiService = api;
        rewards->indicatorService = indicator;
        locator.Register<IRewardsService>(rewards);
        rewards->Init();
        UI::RegisterRewardViewTemplates();
        RegisterBurstParticleTemplates();
        RegisterCollectPopupTemplates();
        // Adds the one popup type this fixture shows to the scene's own map, by which the popup
        // service finds the template.
        service->map->list.push_back(
            {UI::PopupType::Of<TapToCollectPopup>().fullName, CollectPopupPaths::TapToCollectPopup});

        {
            // The game canvas under the dialogs: the rewards layer and the counters the rewards fly to.
            Engine::SceneManager::BuildScope build;
            Engine::Canvas* game = Engine::UiFactory::CreateCanvas("GameCanvas");
            // The markers stand side by side: gold at -150 and spins at 150.
            float x = -150;
            for (const char* type : {"TopBarGold", "TopBarSpins"}) {
                Engine::RectTransform* marker = Engine::UiFactory::CreateRect(
                    type, game->transform(), Engine::Vec2(60, 60), Engine::Vec2(x, 430));
                marker->gameObject()->AddComponent<GFX::CollectAnimationTarget>()->type = type;
                x += 300;
            }
            BuildRewardsTopBar(game->transform(), {});
        }
        // Counts notices, not changes of the value; the test relies on the two being apart in
        // time.
        goldNotices = wired->state->userModel->gold->Updated.Subscribe([this](auto) { ++goldNoticeCount; });
        claimReplies = api->ClaimRewardsResponseEvent.Subscribe([this](const auto& reply) {
            // A reply without claimed rewards adds nothing. A reply with several adds one source
            // for each of them.
            for (const ClaimedReward& claimed : reply.claimedRewards.value_or(std::vector<ClaimedReward>{})) {
                claimedSources.push_back(claimed.source);
            }
        });
        auto login = api->LoginGuestUser({});
        Settle();
        EXPECT_TRUE(login.IsResolved());
        // Logging in may already have raised notices, so counting starts afresh for the test body.
        goldNoticeCount = 0;
    }
    ~CollectPopupsServerTest() override {
        // The callbacks capture `this` and the gold model belongs to the wired state, so the
        // subscriptions end first. Open requests are then cancelled and the client side is let go
        // before the server stops.
        goldNotices.Reset();
        claimReplies.Reset();
        http->CancelAll();
        api->httpClient = nullptr;
        wired.reset();
        Services::ServiceLocator::Current()->Unregister<Services::IAuthService>();
        auth.reset();
        http.reset();
        server->Stop();
    }

    void Settle() {
        // The limit is real time and guards against a reply that never comes. Running into it
        // raises no failure here; the caller notices from the missing result.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (http->pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            http->Poll(20);
        }
    }
    // Frames in which every reply lands between two frames, however long the loopback takes.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        // Counts frames, not elapsed time: at 60 to the second, 10 allows at most 600 ticks. The
        // condition is checked before each frame and once more after the last.
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) {
                return true;
            }
            // Replies are taken in first, so slow sockets cannot use up the frames allowed.
            Settle();
            h.Tick();
        }
        return done();
    }
    bool Claimable(const std::string& token) const {
        // Looks at the client's copy of the list, so it turns false only after the state has taken
        // in the server's change.
        for (const ClaimableRewards& entry : wired->state->claimableRewardsListModel->value) {
            if (entry.claimToken == token) {
                return true;
            }
        }
        return false;
    }

    // The game's logger writing to the console, and a fresh service locator.
    Tovu::Testing::TestLogCapture capture;
    std::unique_ptr<TestServer::Server> server;
    std::shared_ptr<Engine::HttpClient> http;
    std::shared_ptr<Services::Testing::ServerTokenAuth> auth;
    std::shared_ptr<Services::API::ApiService> api;
    std::unique_ptr<Services::Testing::WiredState> wired;
    std::shared_ptr<RewardsService> rewards;
    // Shared with the rewards service. Its initialiser runs before the constructor's body, so it
    // exists by the time it is handed over there.
    std::shared_ptr<RecordingIndicator> indicator = std::make_shared<RecordingIndicator>();
    int goldNoticeCount = 0;
    std::vector<std::string> claimedSources;
    Engine::Subscription goldNotices;
    Engine::Subscription claimReplies;
};

// After a guest login the welcome bonus waits under a claim token; the popup shows it, a tap claims it on
// the server with that token (the entry leaves the claimable list and the reply grants the welcome bonus),
// the rewards fly onto their counters, and only then does the popup resolve.
TEST_F(CollectPopupsServerTest, TheWelcomeBonusIsClaimedAndCollected) {
    const std::string token = rewards->GetClaimToken("welcomeBonus");
    ASSERT_FALSE(token.empty());
    ASSERT_TRUE(Claimable(token));

    TapToCollectData data;
    data.claimableSource = "welcomeBonus";
    data.subtitle = "Tutorial Completed!";
    data.showCollectTargets = false;
    bool resolved = false;
    // Keeping the error lets the wait further down end at once on a rejection and lets the test
    // tell it from a popup that never finishes.
    std::exception_ptr failure;
    service->CreateAndShowPopup<TapToCollectPopup, TapToCollectData>(data, false)
        .Then([&] { resolved = true; })
        .Catch([&](const std::exception_ptr& e) { failure = e; });
    h.Tick();
    // The newest popup is the last in the list; the cast also proves that the template carried the
    // right component.
    auto* popup = dynamic_cast<TapToCollectPopup*>(service->popups().back().Get());
    ASSERT_NE(popup, nullptr);
    // Fatal, because the next lines index into the list.
    ASSERT_EQ(popup->rewardsLayer->rewardViews.size(), 2u);
    EXPECT_EQ(popup->rewardsLayer->rewardViews[0]->RewardType(), "gold");
    EXPECT_EQ(popup->rewardsLayer->rewardViews[1]->RewardType(), "spins");
    // Read before the tap, as the baseline for the server's grant.
    const std::int64_t goldBefore = wired->state->userModel->gold->value;

    // Tapping twice in a row must not claim twice.
    Click(popup->touchArea.Get());
    Click(popup->touchArea.Get());
    ASSERT_TRUE(RunUntil([&] { return !claimedSources.empty(); }, 10));
    // Two entries for the two rewards, gold and spins, not for the two taps. The indicator's
    // single start and stop below show that the second tap began nothing new.
    EXPECT_EQ(claimedSources, (std::vector<std::string>{"welcomeBonus", "welcomeBonus"}));
    EXPECT_FALSE(Claimable(token));
    EXPECT_TRUE(rewards->GetClaimToken("welcomeBonus").empty());
    EXPECT_EQ(indicator->calls, (std::vector<std::string>{"start dummy", "stop dummy"}));
    // The counters move only as the rewards land.
    EXPECT_EQ(goldNoticeCount, 0);
    // The value has already grown while no notice has gone out: the model takes the grant with the
    // reply, and listeners hear of it later.
    EXPECT_GT(wired->state->userModel->gold->value, goldBefore);
    EXPECT_FALSE(resolved);

    // Stops on success or failure, so a rejected popup does not use up all 900 frames.
    ASSERT_TRUE(RunUntil([&] { return resolved || failure != nullptr; }, 15));
    EXPECT_TRUE(resolved);
    EXPECT_EQ(failure, nullptr);
    EXPECT_GE(goldNoticeCount, 1);
    // Game time must run at normal speed again once the popup is done.
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.f);
    // One more frame after the promise resolves, before the popup is expected to be gone from the
    // service.
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_TRUE(capture.Console(Engine::LogType::Error).empty())
        << ::testing::PrintToString(capture.Console(Engine::LogType::Error));
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

}  // namespace
}  // namespace Tovu::Rewards
