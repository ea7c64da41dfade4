// The spin end to end: the game's slot screen against the local server with forced outcomes and injected
// faults, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/Application.h"
#include "engine/net/HttpClient.h"
#include "server/api/ApiSettings.h"
#include "server/messages/LoginRequest.h"
#include "server/messages/LoginResponse.h"
#include "server/testing/ServerTokenAuth.h"
#include "slot/screen/SlotScreenTestSupport.h"
#include "testserver/Server.h"

namespace Tovu::Slot {
namespace {

using nlohmann::json;

class SlotScreenServerTest : public Testing::SlotScreenTest {
protected:
    SlotScreenServerTest() {
        TestServer::Server::Options options;
        options.secret = "slot-screen-tests-secret";
        options.testControl = true;
        options.seed = 7;
        options.startTimeMs = 1767225600000;
        server = std::make_unique<TestServer::Server>(options);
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
        // A reply settles between two frames, however long the loopback takes: the frames stay exact.
        beforeFrame = [this] { Settle(); };
        challenges->reelsIcon = Engine::ImageAssets::LoadTexture("Art/Reels/Symbols/challenge");
        Services::ServiceLocator::Current()->Register<Services::IChallengesService>(challenges);
        Build(api);
        replies = api->SpinResponseEvent.Subscribe(
            [this](const Response::SpinResponseData& reply) { serverReels = *reply.spinResult->reels; });
        auto login = api->LoginGuestUser({});
        Settle();
        EXPECT_TRUE(login.IsResolved());
        bet->value = 1;
    }
    ~SlotScreenServerTest() override {
        replies.Reset();
        screen.root = nullptr;
        http->CancelAll();
        // The client's kept-alive connections close first, so the server need not wait them out.
        api->httpClient = nullptr;
        wired.reset();
        auth.reset();
        Services::ServiceLocator::Current()->Unregister<Services::IAuthService>();
        http.reset();
        server->Stop();
    }

    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (http->pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            http->Poll(20);
        }
    }
    void Control(const std::string& path, const json& body) {
        auto p =
            http->Post(server->BaseUrl() + path, body.dump(), {{"Content-Type", "application/json"}}, 10);
        Settle();
        ASSERT_TRUE(p.IsResolved());
        ASSERT_EQ(p.value().status, 200) << p.value().body;
    }

    std::unique_ptr<TestServer::Server> server;
    std::shared_ptr<Engine::HttpClient> http;
    std::shared_ptr<Services::Testing::ServerTokenAuth> auth;
    std::shared_ptr<Services::API::ApiService> api;
    std::shared_ptr<Testing::ScriptedChallengesService> challenges =
        std::make_shared<Testing::ScriptedChallengesService>();
    std::vector<std::string> serverReels;
    Engine::Subscription replies;
};

struct SpinCase {
    const char* name;
    // What the server is made to do: a forced outcome, or a fault on "/spin" (a JSON body for /_test/fault).
    const char* outcome;
    const char* fault;
    // What the slot plays and which counters its collect step notifies, in order, after the reels stopped.
    const char* played;
    std::vector<std::string> notices;
    // "attack" or "loot": the channel raised, the spin held open until handed back.
    const char* handedOver;
    bool failed;
};

class SpinTable : public SlotScreenServerTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinTable, TheServerDecidesAndTheSlotPlaysIt) {
    const SpinCase& c = GetParam();
    if (c.outcome != nullptr) {
        Control("/_test/spin", {{"outcomes", {c.outcome}}});
    }
    if (c.fault != nullptr) {
        Control("/_test/fault", json::parse(c.fault));
    }
    const int before = user->spinConfig->value.balance;
    ASSERT_GT(before, 1);
    journal.clear();

    requestSpin->Raise();
    // The bet leaves the balance at once, before the server has answered.
    EXPECT_EQ(user->spinConfig->value.balance, before - 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"spins"}));
    EXPECT_TRUE(isSpinning->value);
    EXPECT_EQ(pending->value, 1);
    journal.clear();

    const std::string handedOver = c.handedOver != nullptr ? c.handedOver : "";
    ASSERT_TRUE(RunUntil([&] { return Idle() || (!handedOver.empty() && FrameOf(handedOver) >= 0); }));
    RunFor(4);  // what the effects do after the spin has ended

    // The reels stop strictly left to right, and nothing is notified before the last has stopped.
    std::vector<std::string> seen = Journal();
    if (!c.failed) {
        ASSERT_GE(seen.size(), 3u) << ::testing::PrintToString(seen);
        EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3),
                  (std::vector<std::string>{"stop0", "stop1", "stop2"}));
    }
    if (c.failed) {
        // Every reel stops at once on the error symbol.
        EXPECT_EQ(Shown(), (std::vector<std::string>(3, "defense")));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].errorHandle, Error::ErrorEventArgs::ErrorHandle::Refresh);
        EXPECT_FALSE(autoSpin->value);
        // The finish ran before the error went out.
        EXPECT_TRUE(Idle());
    } else {
        ASSERT_EQ(serverReels.size(), 3u);
        EXPECT_EQ(Shown(), serverReels);
        EXPECT_TRUE(errors.empty());
    }
    EXPECT_EQ(settled, (std::vector<std::string>{c.played}));
    if (std::string(c.name) == "challenge") {
        EXPECT_EQ(screen.view->winText->winText->text(), "Star Hunt");
    }
    if (std::string(c.name) == "unknownType") {
        int lines = 0;
        for (const std::string& line : capture.Console(Engine::LogType::Error)) {
            lines += line.find("jackpot") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, 1);
    }

    std::vector<std::string> notices;
    for (const std::string& what : seen) {
        if (what == "gold" || what == "spins" || what == "shields") {
            notices.push_back(what);
        }
    }
    EXPECT_EQ(notices, c.notices);

    if (handedOver == "attack") {
        ASSERT_EQ(attacks.size(), 1u);
        const auto* data = std::any_cast<Covel::AttackData>(&attacks[0]);
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->response);
        EXPECT_EQ(data->response->type, "attack");
    }
    if (handedOver == "loot") {
        ASSERT_EQ(loots.size(), 1u);
        EXPECT_NE(std::any_cast<std::shared_ptr<Services::API::Response::ActionResponse>>(&loots[0]),
                  nullptr);
    }
    if (!handedOver.empty()) {
        // The spin stays open until the feature hands it back.
        RunFor(5);
        EXPECT_TRUE(isSpinning->value);
        EXPECT_EQ(pending->value, 1);
        journal.clear();
        screen.controller->HandleActionReward({});
        ASSERT_TRUE(RunUntil([&] { return Idle(); }));
        EXPECT_EQ(Journal(), (std::vector<std::string>{"gold", "spins", "shields"}));
    }
    EXPECT_FALSE(isSpinning->value);
    EXPECT_EQ(pending->value, 0);
    EXPECT_TRUE(sales->shown.empty());
}

const std::vector<std::string> kCollect{"gold", "spins", "shields"};

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SpinTable,
    ::testing::Values(
        SpinCase{"gold", "gold", nullptr, "gold", kCollect, nullptr, false},
        SpinCase{"bigGold", "big_gold", nullptr, "big_gold", kCollect, nullptr, false},
        // The spins effect brings the balance up to date once more when its text has played.
        SpinCase{"spins", "spins", nullptr, "spins", {"gold", "spins", "shields", "spins"}, nullptr, false},
        // The shield flight notifies the shields when it lands; nothing else is collected.
        SpinCase{"defense", "defense", nullptr, "defense", {"shields"}, nullptr, false},
        SpinCase{"none", "none", nullptr, "none", {}, nullptr, false},
        SpinCase{"challenge", "challenge", nullptr, "challenge", {}, nullptr, false},
        SpinCase{"attack", "attack", nullptr, "attack", {}, "attack", false},
        SpinCase{"loot", "loot", nullptr, "loot", {}, "loot", false},
        // A type this build does not know plays as "none"; the counters still take the server's values.
        SpinCase{"unknownType", nullptr,
                 R"({"path": "/spin", "status": 200,
                     "body": "{\"spinResult\":{\"type\":\"jackpot\",\"reels\":[\"gold\",\"loot\",\"spins\"]}}"})",
                 "none", kCollect, nullptr, false},
        // A paying result without its reward cannot be played: the failed-spin path, nothing stored.
        SpinCase{"invalidReply",
                 "gold",
                 R"({"path": "/spin", "missingMember": "claimedRewards"})",
                 "error",
                 {},
                 nullptr,
                 true},
        SpinCase{"serverError", nullptr, R"({"path": "/spin", "status": 500})", "error", {}, nullptr, true}),
    [](const ::testing::TestParamInfo<SpinCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tovu::Slot
