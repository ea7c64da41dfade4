// The attack screen against the local game server: a guest spins an attack, enters the screen with the
// spin's action, hits a building and collects the summary, for the plain, shielded, super and super-defended
// outcomes; and a reply lost after the server applied the attack.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "covel/attack/AttackScreenTestSupport.h"
#include "covel/views/BuildItemView.h"
#include "covel/views/CovelView.h"
#include "engine/device/Application.h"
#include "engine/net/HttpClient.h"
#include "server/api/ApiService.h"
#include "server/api/ApiSettings.h"
#include "server/messages/AttackResponse.h"
#include "server/messages/LoginRequest.h"
#include "server/messages/LoginResponse.h"
#include "server/messages/SpinRequest.h"
#include "server/messages/SpinResponseData.h"
#include "server/testing/ServerTokenAuth.h"
#include "testserver/Server.h"

namespace Tovu::Covel::Testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using State = AttackController::State;

// Drives the attack screen over HTTP against a server that the fixture starts and stops itself.
// The constructor logs a guest in and builds the scene around the user model of the same API;
// SpinAttackAndOpen then brings the screen to its target buttons, and the test presses them.
// Replies are taken in only while Settle polls the HTTP client and ticks the harness, so a wait
// for the server has to go through it. What the server reports, in rewards and in gold, is kept
// apart from the screen's own result so that the two can be compared.
class AttackScreenServerTest : public ::testing::Test, protected AttackSceneBase {
protected:
    AttackScreenServerTest() {
        std::string pattern = (fs::temp_directory_path() / "tovu-attack-screen-XXXXXX").string();
        // mkdtemp writes the finished directory name into the string's own buffer, so root is
        // taken from pattern after the call and not before.
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        h.scene();

        TestServer::Server::Options options;
        options.secret = "attack-screen-tests-secret";
        options.seed = 17;
        options.startTimeMs = 1767225600000;
        options.debugFunctions = true;
        options.testControl = true;
        options.bundlesDir = (root / "bundles").string();
        server = std::make_unique<TestServer::Server>(options);
        server->Start();
        http = std::make_shared<Engine::HttpClient>();
        auth = std::make_shared<Services::Testing::ServerTokenAuth>(*http, server->BaseUrl());
        Services::ServiceLocator::Initialize();
        // The auth service is built on the same HTTP client that the API gets below, so one Poll
        // in Settle serves game calls and the test's own posts alike.
        Services::ServiceLocator::Current()->Register<Services::IAuthService>(auth);
        api = std::make_shared<Services::API::ApiService>();
        api->httpClient = http;
        api->apiSettings = std::make_shared<Services::API::ApiSettings>();
        api->apiSettings->url = server->BaseUrl();
        api->apiSettings->timeout = 10;
        Engine::Application::set_version("1.0.0");
        wired = std::make_unique<Services::Testing::WiredState>(api);
        user = wired->state->userModel;
        // Keeps the rewards of the latest attack reply as the server sent them. The listener
        // captures this fixture, so its key is kept for the destructor to remove it.
        replies = api->AttackResponseEvent.Add([this](const Services::API::Response::AttackResponse& reply) {
            serverRewards = reply.claimedRewards;
        });

        auto login = api->LoginGuestUser({});
        // The login needs polled frames to finish, and the scene is built only after it, over a
        // user who is already logged in.
        Settle([&] { return !login.IsPending(); });
        EXPECT_TRUE(login.IsResolved());

        AttackScreenWiring wiring;
        wiring.userModel = user;
        wiring.apiService = api;
        // Every covel of the local world shares the test's covel view.
        wiring.currentCovelBundleId = [] { return std::string("c1"); };
        wiring.loadCovelBuildings = [](const std::string&, const std::string&) {
            return Engine::Promise<>::Resolved();
        };
        BuildScene(wiring);
        h.Tick();
    }
    // The order matters: the screen goes first, while its services still exist, and a tick
    // follows. Requests still under way are then cancelled before the API lets go of its client.
    // The auth service was built on a reference to that client, so it is released before the
    // client is, and the server stops last. The error code passed to remove_all keeps a failed
    // clean-up from throwing out of a destructor.
    ~AttackScreenServerTest() override {
        TearDownScene();
        h.Tick();
        api->AttackResponseEvent.Remove(replies);
        http->CancelAll();
        api->httpClient = nullptr;
        wired.reset();
        Services::ServiceLocator::set_Current(nullptr);
        auth.reset();
        http.reset();
        server->Stop();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Frames (with the server's replies taken in each) until `done` holds; false after 30 s of real time.
    bool Settle(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            // Tested before the poll, so a condition that already holds costs no frame; the call
            // after the loop catches one that the last tick made true.
            if (done()) {
                return true;
            }
            http->Poll(5);
            h.Tick();
        }
        return done();
    }
    // Waits for the reply through Settle, so the scene keeps ticking during the call. A request
    // that fails gives a null json; a status other than 200 fails the test, but its body is still
    // parsed.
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
        // With exceptions turned off, a body that is not JSON gives a discarded value instead of a
        // throw.
        return json::parse(reply.value().body, nullptr, false);
    }
    void Debug(const json& data) { Post("/debugFunctions", {{"data", data}}, true); }

    // Spins a forced attack and enters the screen with the spin's action, as the slot and the flow do.
    void SpinAttackAndOpen(bool super, int shields, bool superDefense) {
        // The attacker pet's super mode lasts a while: an ordinary attack after a super one resets it.
        Debug({{"functionName", "SetPetSuper"}, {"pet", "attack"}, {"shouldReset", !super}});
        Post("/_test/spin", {{"outcomes", {"attack"}}});
        auto spin = api->Spin(Slot::SpinRequest(1));
        ASSERT_TRUE(Settle([&] { return !spin.IsPending(); }));
        ASSERT_TRUE(spin.IsResolved());
        ASSERT_TRUE(spin.value().actionData);
        ASSERT_TRUE(spin.value().actionData->target);
        ASSERT_TRUE(spin.value().userData);
        me = spin.value().userData->uid;
        EXPECT_EQ(spin.value().actionData->type, super ? "superAttack" : "attack");
        // The target is known only from the spin's reply, so its shields and super defence are set
        // between the spin and the press that attacks it.
        Post("/_test/defense", {{"uid", spin.value().actionData->target->uid},
                                {"shields", shields},
                                {"superDefense", superDefense}});
        AttackData attack;
        attack.response = spin.value().actionData;
        run = container->Enter(attack, true);
        container->Activate();
        h.Tick();
        // The run has to outlast the opening of the screen, since the tests await its result
        // later. One that has settled by now prints its error.
        ASSERT_TRUE(run.IsPending()) << Engine::DescribeException(run.error());
        ASSERT_FALSE(TargetButtons().empty());
    }
    // Reads the balance from the server and not from the user model, which is what the tests check
    // it against. A player without a gold entry gives -1, which cannot be mistaken for an empty
    // purse.
    std::int64_t ServerGold() { return Post("/_test/player", {{"uid", me}})["player"].value("gold", -1LL); }

    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    fs::path root;
    std::unique_ptr<TestServer::Server> server;
    std::shared_ptr<Engine::HttpClient> http;
    std::shared_ptr<Services::Testing::ServerTokenAuth> auth;
    std::shared_ptr<Services::API::ApiService> api;
    std::unique_ptr<Services::Testing::WiredState> wired;
    std::shared_ptr<User::UserModel> user;
    Engine::DelegateKey replies;
    std::optional<std::vector<Rewards::ClaimedReward>> serverRewards;
    std::string me;
};

TEST_F(AttackScreenServerTest, EachOutcomeEndsWithItsSummaryAndTheServersRewards) {
    struct Case {
        const char* name;
        bool super;
        int shields;
        bool superDefense;
        std::string popup;
    };
    const Case cases[] = {
        {"plain", false, 0, false, UI::PopupType::Of<RegularAttackSummaryPopup>().fullName},
        {"shielded", false, 1, false, UI::PopupType::Of<BlockAttackSummaryPopup>().fullName},
        {"super", true, 0, false, UI::PopupType::Of<SuperAttackSummaryPopup>().fullName},
        {"super defence", false, 0, true, UI::PopupType::Of<SuperBlockAttackSummaryPopup>().fullName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the rewards checked below can only come from this case's
        // attack and not from the one before.
        serverRewards.reset();
        SpinAttackAndOpen(c.super, c.shields, c.superDefense);
        Press(AttackScreenNames::TargetButton(TargetButtons().front()));
        ASSERT_EQ(Screen()->state, State::Attack);
        // The wait also ends when the run settles, so an attack that fails shows its error at once
        // instead of using up the 30 seconds.
        ASSERT_TRUE(Settle([&] { return popups->TopPopup() != nullptr || !run.IsPending(); }));
        ASSERT_TRUE(run.IsPending()) << Engine::DescribeException(run.error());
        EXPECT_EQ(UI::PopupTypeName(typeid(*popups->TopPopup())), c.popup);
        ASSERT_TRUE(Settle([&] { return ButtonNamed(AttackPopupNames::CloseButton) != nullptr; }));
        Press(AttackPopupNames::CloseButton);
        h.Tick();
        ASSERT_TRUE(run.IsResolved()) << Engine::DescribeException(run.error());
        ASSERT_TRUE(serverRewards);
        ASSERT_EQ(run.value().size(), serverRewards->size());
        ASSERT_FALSE(run.value().empty());
        EXPECT_EQ(run.value()[0].reward->quantity, (*serverRewards)[0].reward->quantity);
        EXPECT_GT(run.value()[0].reward->quantity, 0);
        EXPECT_EQ(user->gold->value, ServerGold());
        EXPECT_TRUE(errors.empty());
        // The four cases share one container and one server, so the screen is disposed before the
        // next case enters it again.
        container->Dispose();
        h.Tick();
    }
}

TEST_F(AttackScreenServerTest, AnAttackWhoseReplyIsLostIsRecoveredFromTheServersRefusal) {
    SpinAttackAndOpen(false, 0, false);
    const std::int64_t before = ServerGold();
    // Makes the server's answer to "/attack" go missing while the attack itself counts: the gold
    // check below shows that the server paid out although the screen got an error.
    Post("/_test/fault", {{"path", "/attack"}, {"lost", true}});
    const std::string type = TargetButtons().front();
    Press(AttackScreenNames::TargetButton(type));
    ASSERT_TRUE(Settle([&] { return !errors.empty(); }));
    EXPECT_EQ(errors[0].errorHandle, Error::ErrorEventArgs::ErrorHandle::None);
    EXPECT_EQ(Screen()->state, State::TargetSelection);
    EXPECT_EQ(Screen()->previousState, State::Attack);
    ASSERT_TRUE(run.IsPending());
    EXPECT_GT(ServerGold(), before) << "the server applied the first attack";

    // The player tries again: the server has no pending attack any more.
    Press(AttackScreenNames::TargetButton(type));
    ASSERT_TRUE(Settle([&] { return !run.IsPending(); }));
    ASSERT_TRUE(run.IsResolved()) << Engine::DescribeException(run.error());
    // The second press ends the run without rewards and without a second error. The gold of the
    // first attack reaches the model all the same, as the balance check shows.
    EXPECT_TRUE(run.value().empty());
    EXPECT_EQ(user->gold->value, ServerGold()) << "back to the slot with the server's balance";
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace Tovu::Covel::Testing
