// The loot screens against the local game server: a guest spins a loot raid, enters the screen with the
// spin's action, spins the wheel and collects the summary; the wheel lands where the server decided, the
// rewards and the gold are the server's, a super loot's spins add up, and a super defender blocks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "covel/loot/LootBottomBarView.h"
#include "covel/loot/LootScreenTestSupport.h"
#include "covel/loot/LootWheelAnimation.h"
#include "covel/loot/LootWheelDisc.h"
#include "engine/device/Application.h"
#include "engine/net/HttpClient.h"
#include "server/api/ApiService.h"
#include "server/api/ApiSettings.h"
#include "server/messages/LoginRequest.h"
#include "server/messages/LoginResponse.h"
#include "server/messages/LootResponse.h"
#include "server/messages/SpinRequest.h"
#include "server/messages/SpinResponseData.h"
#include "server/testing/ServerTokenAuth.h"
#include "testserver/Server.h"

namespace Tovu::Covel::Testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays whole loot raids through the real client services against a server started inside the test
// process. The constructor starts the server, logs a guest in and builds the scene on the
// logged-in user's model; each test then calls SpinLootAndOpen, SpinOnce and Collect in that
// order. Time and network advance together in Settle, which polls the HTTP client and ticks a
// frame, so waits for the server go through it. The replies gathered in lootReplies are the
// reference that the wheel, the sum, the popup and the rewards are compared with.
class LootScreenServerTest : public ::testing::Test, protected LootSceneBase {
protected:
    LootScreenServerTest() {
        // mkdtemp writes the unique name over the X characters in place, so it needs a writable
        // string, and root can be taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "tovu-loot-screen-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        h.scene();
        TestServer::Server::Options options;
        options.secret = "loot-screen-tests-secret";
        // A fixed seed and start time let every run begin from the same server state.
        options.seed = 23;
        options.startTimeMs = 1767225600000;
        options.debugFunctions = true;
        options.testControl = true;
        options.bundlesDir = (root / "bundles").string();
        server = std::make_unique<TestServer::Server>(options);
        server->Start();
        http = std::make_shared<Engine::HttpClient>();
        // The auth service is built on a reference to the client, which is why the destructor
        // releases auth before http.
        auth = std::make_shared<Services::Testing::ServerTokenAuth>(*http, server->BaseUrl());
        Services::ServiceLocator::Initialize();
        Services::ServiceLocator::Current()->Register<Services::IAuthService>(auth);
        api = std::make_shared<Services::API::ApiService>();
        api->httpClient = http;
        api->apiSettings = std::make_shared<Services::API::ApiSettings>();
        api->apiSettings->url = server->BaseUrl();
        api->apiSettings->timeout = 10;
        Engine::Application::set_version("1.0.0");
        // Wired before the login, so the state is in place when the login reply comes in; its user
        // model is then handed to the scene.
        wired = std::make_unique<Services::Testing::WiredState>(api);
        // The callback captures this, so its key is kept and the destructor removes it while the
        // api still exists.
        replies = api->LootResponseEvent.Add(
            [this](const Services::API::Response::LootResponse& reply) { lootReplies.push_back(reply); });
        auto login = api->LoginGuestUser({});
        Settle([&] { return !login.IsPending(); });
        EXPECT_TRUE(login.IsResolved());
        BuildScene(api, wired->state->userModel);
        h.Tick();
    }
    ~LootScreenServerTest() override {
        // Teardown runs from the users to the used: the scene first, with a frame to finish its
        // destruction, then the subscription and open requests, the services, and the server once
        // no client is left to call it.
        TearDownScene();
        h.Tick();
        api->LootResponseEvent.Remove(replies);
        http->CancelAll();
        api->httpClient = nullptr;
        wired.reset();
        Services::ServiceLocator::set_Current(nullptr);
        auth.reset();
        http.reset();
        server->Stop();
        // With an error code remove_all reports a failure instead of throwing, which would end the
        // program from inside a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Frames (with the server's replies taken in each) until `done` holds; false after 30 s of real time.
    bool Settle(const std::function<bool()>& done) {
        // The limit uses a steady real clock, so slowed or sped-up game time doesn't change it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            // Tested before polling, so a condition that already holds costs no frame.
            if (done()) {
                return true;
            }
            http->Poll(5);
            h.Tick();
        }
        // The last frame may have fulfilled the condition just as the deadline passed.
        return done();
    }
    // Returns null JSON when the request itself fails. A status other than 200 fails the test but
    // the body is still parsed, and a body that isn't JSON gives a discarded value rather than an
    // exception.
    json Post(const std::string& path, const json& body, bool bearer = false) {
        std::vector<Engine::HttpHeader> headers = {{"Content-Type", "application/json"}};
        if (bearer) {
            headers.push_back({"Authorization", "Bearer " + auth->token});
        }
        auto reply = http->Post(server->BaseUrl() + path, body.dump(), headers);
        EXPECT_TRUE(Settle([&] { return !reply.IsPending(); }));
        EXPECT_TRUE(reply.IsResolved());
        if (!reply.IsResolved()) {
            return json();
        }
        EXPECT_EQ(reply.value().status, 200) << path << " " << reply.value().body;
        return json::parse(reply.value().body, nullptr, false);
    }
    void Debug(const json& data) { Post("/debugFunctions", {{"data", data}}, true); }
    // Needs the uid that SpinLootAndOpen stores in me. A player without gold in the reply reads as
    // -1, so a missing field doesn't pass for a balance of zero.
    std::int64_t ServerGold() { return Post("/_test/player", {{"uid", me}})["player"].value("gold", -1LL); }

    // Spins a forced loot with the wheel's segments decided in advance, and enters the screen with the spin's
    // action, as the slot and the flow do.
    void SpinLootAndOpen(bool super, const std::vector<int>& indices, bool superDefense = false) {
        // The pet has to be super before the spin, since the spin's reply already says whether the
        // action is "loot" or "superLoot".
        if (super) {
            Debug({{"functionName", "SetPetSuper"}, {"pet", "loot"}});
        }
        // Queued ahead of the spin: both the outcome and the segments must be settled when the
        // server handles it.
        Post("/_test/spin", {{"outcomes", {"loot"}}, {"lootIndices", indices}});
        auto spin = api->Spin(Slot::SpinRequest(1));
        ASSERT_TRUE(Settle([&] { return !spin.IsPending(); }));
        ASSERT_TRUE(spin.IsResolved()) << Engine::DescribeException(spin.error());
        // The cast gives null if the spin brought another kind of action, and the next check stops
        // there.
        auto action = std::dynamic_pointer_cast<LootActionResponse>(spin.value().actionData);
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->target);
        ASSERT_TRUE(spin.value().userData);
        me = spin.value().userData->uid;
        EXPECT_EQ(action->type, super ? "superLoot" : "loot");
        // The target is known only from the spin's reply, so its defense is set here, after the
        // spin but before the screen can send its loot request.
        Post("/_test/defense",
             {{"uid", action->target->uid}, {"shields", 0}, {"superDefense", superDefense}});
        Open(*action);
        h.Tick();
        // A run that is already over would mean the screen failed on opening; its error is
        // printed.
        ASSERT_TRUE(run.IsPending()) << Engine::DescribeException(run.error());
        ASSERT_NE(Screen(), nullptr);
    }
    bool SpinEnabled() const {
        Engine::Button* spin = ButtonNamed(LootScreenNames::SpinButton);
        return spin != nullptr && spin->interactable();
    }
    // Presses spin and plays until the button is back, a popup shows or the run ends.
    void SpinOnce() {
        ASSERT_TRUE(Settle([&] { return SpinEnabled(); }));
        Press(LootScreenNames::SpinButton);
        // Counted before the next Settle, where the client is polled, so this spin's reply is what
        // raises the number.
        const std::size_t before = lootReplies.size();
        // The reply is awaited first because the button might still look enabled right after the
        // press, which would end the second wait too early. A run that ends also stops both waits,
        // so a failure doesn't take the full 30 seconds.
        ASSERT_TRUE(Settle([&] { return lootReplies.size() > before || !run.IsPending(); }));
        ASSERT_TRUE(
            Settle([&] { return SpinEnabled() || popups->TopPopup() != nullptr || !run.IsPending(); }));
    }
    void Collect() {
        // The button can exist before its popup is active, so being found is not enough.
        ASSERT_TRUE(Settle([&] {
            Engine::Button* close = ButtonNamed(LootPopupNames::CloseButton);
            return close != nullptr && close->gameObject()->activeInHierarchy();
        }));
        Press(LootPopupNames::CloseButton);
        h.Tick();
    }
    LootBottomBarView* Bar() const { return Screen()->lootBottomBarView.Get(); }

    // Declared first, so it is destroyed after the other members of this fixture.
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    fs::path root;
    std::unique_ptr<TestServer::Server> server;
    std::shared_ptr<Engine::HttpClient> http;
    std::shared_ptr<Services::Testing::ServerTokenAuth> auth;
    std::shared_ptr<Services::API::ApiService> api;
    std::unique_ptr<Services::Testing::WiredState> wired;
    Engine::DelegateKey replies;
    std::vector<Services::API::Response::LootResponse> lootReplies;
    std::string me;
};

TEST_F(LootScreenServerTest, ALootLandsOnTheServersSegmentAndReturnsTheServersRewards) {
    for (int index : {3, 1}) {
        SCOPED_TRACE(index);
        // Emptied each round so that the size of 1 and entry 0 below refer to this round's spin.
        lootReplies.clear();
        SpinLootAndOpen(false, {index});
        SpinOnce();
        ASSERT_TRUE(run.IsPending()) << Engine::DescribeException(run.error());
        ASSERT_EQ(lootReplies.size(), 1u);
        const auto& result = *lootReplies[0].lootResultData;
        EXPECT_EQ(result.lootResultIndex, index);
        // The animator's record and the disc's actual angle are checked separately: the right
        // index could be passed on and the disc still stop elsewhere.
        EXPECT_EQ(Bar()->wheelAnimator->lastIndex, index);
        EXPECT_EQ(Bar()->wheelDisc->SegmentUnderPointer(), index)
            << "the server's segment is under the pointer";
        EXPECT_EQ(Bar()->lootSum->Value(), result.lootAmount);
        EXPECT_EQ(TopPopupType(), result.isPerfectLoot
                                      ? UI::PopupType::Of<PerfectLootSummaryPopup>().fullName
                                      : UI::PopupType::Of<RegularLootSummaryPopup>().fullName);
        // The run stays pending while the summary is open and resolves with the rewards once it is
        // closed.
        Collect();
        ASSERT_TRUE(run.IsResolved()) << Engine::DescribeException(run.error());
        ASSERT_TRUE(lootReplies[0].claimedRewards);
        ASSERT_EQ(run.value().size(), lootReplies[0].claimedRewards->size());
        ASSERT_FALSE(run.value().empty());
        EXPECT_EQ(run.value()[0].reward->type, "gold");
        EXPECT_EQ(run.value()[0].reward->quantity, result.lootAmount);
        // Keeps the equalities above from passing with zero on both sides.
        EXPECT_GT(result.lootAmount, 0);
        EXPECT_EQ(userModel->gold->value, ServerGold());
        EXPECT_TRUE(errors.empty());
        container->Dispose();
        h.Tick();
    }
}

TEST_F(LootScreenServerTest, ASuperLootsSpinsAddUpOnTheScreen) {
    const std::vector<int> indices = {0, 4, 2};
    SpinLootAndOpen(true, indices);
    for (std::size_t spin = 0; spin < indices.size(); ++spin) {
        SCOPED_TRACE(spin);
        SpinOnce();
        // Holds after the last spin too, since the summary still waits to be collected.
        ASSERT_TRUE(run.IsPending()) << Engine::DescribeException(run.error());
        // The replies are not cleared between spins here, so their number also shows that each
        // press sent exactly one request.
        ASSERT_EQ(lootReplies.size(), spin + 1);
        EXPECT_EQ(lootReplies.back().lootResultData->lootResultIndex, indices[spin]);
        EXPECT_EQ(Bar()->wheelDisc->SegmentUnderPointer(), indices[spin]);
        // The screen shows the running total, while the final reward is compared further down with
        // the last reply's lootAmount.
        EXPECT_EQ(Bar()->lootSum->Value(), lootReplies.back().lootResultData->totalLootAmount);
    }
    EXPECT_EQ(TopPopupType(), UI::PopupType::Of<SuperLootSummaryPopup>().fullName);
    Collect();
    ASSERT_TRUE(run.IsResolved()) << Engine::DescribeException(run.error());
    ASSERT_FALSE(run.value().empty());
    EXPECT_EQ(run.value()[0].reward->quantity, lootReplies.back().lootResultData->lootAmount);
    EXPECT_EQ(userModel->gold->value, ServerGold());
    EXPECT_TRUE(errors.empty());
}

TEST_F(LootScreenServerTest, ASuperDefenderBlocksTheLootAndTheBlockSummaryShows) {
    // The wheel is still given segment 3; what differs from an ordinary loot is the target's super
    // defense.
    SpinLootAndOpen(false, {3}, true);
    SpinOnce();
    ASSERT_TRUE(run.IsPending()) << Engine::DescribeException(run.error());
    ASSERT_EQ(lootReplies.size(), 1u);
    EXPECT_TRUE(lootReplies[0].lootResultData->isBlocked);
    EXPECT_TRUE(Screen()->defenderAnimator);
    EXPECT_EQ(TopPopupType(), UI::PopupType::Of<BlockLootSummaryPopup>().fullName);
    Collect();
    ASSERT_TRUE(run.IsResolved()) << Engine::DescribeException(run.error());
    // Even for a blocked loot, the client's gold has to agree with the server's balance.
    EXPECT_EQ(userModel->gold->value, ServerGold());
}

}  // namespace
}  // namespace Tovu::Covel::Testing
