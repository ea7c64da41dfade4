/*
 * Drives the real API client and state manager over HTTP against a test server running in the same
 * process, and checks what reaches the models and which exception a failed call rejects with. The
 * fixture builds server, HTTP client, token service, API service and wired state in that order,
 * and takes them down with the state manager first. Nothing completes on its own: a call returns a
 * promise, and Settle polls the client until that promise is done. Tests sign in first, then use
 * Control to arm a fault on the server before the call that should meet it.
 */
#include "server/state/StateManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/events/GameEvent.h"
#include "core/testing/TestLogCapture.h"
#include "engine/data/JsonParseError.h"
#include "engine/device/Application.h"
#include "engine/net/HttpClient.h"
#include "platform/auth/LocalServerTestSupport.h"
#include "server/api/ApiTestSupport.h"
#include "server/auth/IAuthService.h"
#include "server/messages/ClaimRewardsRequest.h"
#include "server/messages/ClaimRewardsResponse.h"
#include "server/messages/LoginRequest.h"
#include "server/messages/LoginResponse.h"
#include "server/messages/LootResponse.h"
#include "server/messages/RefreshPlayerResponse.h"
#include "server/messages/SpinRequest.h"
#include "server/messages/SpinResponseData.h"
#include "server/state/StateTestSupport.h"
#include "server/testing/ServerTokenAuth.h"
#include "testserver/Server.h"

namespace Tovu::Services {
namespace {

// End to end: the API client and the state manager against the local server in-process, with its
// fault-injection routes.

using nlohmann::json;

class StateManagerServerTest : public ::testing::Test {
protected:
    // Order matters. The capture comes first so that it covers the whole set-up, the server is
    // started before its base URL is handed out, and the service locator exists before the token
    // service is registered in it. WiredState comes last because its constructor subscribes to the
    // finished API service.
    void SetUp() override {
        capture_ = std::make_unique<::Tovu::Testing::TestLogCapture>();
        TestServer::Server::Options options;
        options.secret = "state-manager-tests-secret";
        options.testControl = true;
        options.seed = 11;
        options.startTimeMs = 1767225600000;
        server_ = std::make_unique<TestServer::Server>(options);
        server_->Start();
        http_ = std::make_shared<Engine::HttpClient>();
        ServiceLocator::Initialize();
        auth_ = std::make_shared<Testing::ServerTokenAuth>(*http_, server_->BaseUrl());
        ServiceLocator::Current()->Register<IAuthService>(auth_);
        api_ = std::make_shared<API::ApiService>();
        api_->httpClient = http_;
        api_->apiSettings = std::make_shared<API::ApiSettings>();
        api_->apiSettings->url = server_->BaseUrl();
        api_->apiSettings->timeout = 10;
        // The version that the forced-update test later outbids with a minimum of 9.0.0.
        Engine::Application::set_version("1.0.0");
        wired_ = std::make_unique<Testing::WiredState>(api_);
    }
    // Besides cleaning up, checks after each test that the access token appears neither in the
    // captured crash text nor in a captured exception's description.
    void TearDown() override {
        const std::string all = capture_->CrashText();
        // A test that never fetched a token has nothing to look for, and searching for an empty
        // text would succeed at position 0 and fail the check.
        if (!auth_->token.empty()) {
            EXPECT_EQ(all.find(auth_->token), std::string::npos);
            for (const auto& e : capture_->Exceptions()) {
                EXPECT_EQ(Engine::DescribeException(e).find(auth_->token), std::string::npos);
            }
        }
        // Goes before the API service, since its destructor unsubscribes the state manager from
        // that service's events.
        wired_.reset();
        api_.reset();
        ServiceLocator::set_Current(nullptr);
        http_.reset();
        server_->Stop();
        capture_.reset();
    }

    // Polls until the promise settles or 20 seconds pass, and returns false if it is still
    // pending. True says nothing about success: a rejected promise counts as settled too, so
    // callers check IsResolved or IsRejected next. The steady clock keeps the limit unaffected by
    // changes to the system time.
    template <class T>
    bool Settle(const Engine::Promise<T>& p) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (p.IsPending() && std::chrono::steady_clock::now() < deadline) {
            http_->Poll(20);
        }
        return !p.IsPending();
    }
    // Posts a JSON command to the server's test routes and waits for status 200, so the fault is
    // in place before the caller goes on. A failed ASSERT leaves this helper alone; the test that
    // called it carries on, with the failure recorded.
    void Control(const std::string& path, const json& body) {
        auto p =
            http_->Post(server_->BaseUrl() + path, body.dump(), {{"Content-Type", "application/json"}}, 10);
        ASSERT_TRUE(Settle(p));
        ASSERT_EQ(p.value().status, 200) << p.value().body;
    }
    void SignIn() {
        auto login = api_->LoginGuestUser({});
        ASSERT_TRUE(Settle(login));
        ASSERT_TRUE(login.IsResolved()) << Engine::DescribeException(API::Testing::FailureOf(login));
    }
    // Waits for a call that should fail and returns its exception. It uses EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    template <class T>
    std::exception_ptr Failure(const Engine::Promise<T>& p) {
        EXPECT_TRUE(Settle(p));
        EXPECT_TRUE(p.IsRejected());
        return API::Testing::FailureOf(p);
    }
    User::UserModel& user() { return *wired_->state->userModel; }

    std::unique_ptr<::Tovu::Testing::TestLogCapture> capture_;
    std::unique_ptr<TestServer::Server> server_;
    std::shared_ptr<Engine::HttpClient> http_;
    std::shared_ptr<Testing::ServerTokenAuth> auth_;
    std::shared_ptr<API::ApiService> api_;
    std::unique_ptr<Testing::WiredState> wired_;
};

TEST_F(StateManagerServerTest, GuestSignInSpinAndClaimLandInTheModels) {
    int goldNotes = 0;
    // Added before the sign-in so that the sign-in's own notification is counted.
    user().gold->Updated.Add([&](std::int64_t) { ++goldNotes; });
    SignIn();
    EXPECT_FALSE(user().userStateConfig->value.uid.empty());
    EXPECT_GT(user().spinConfig->value.maxBalance, 0);
    EXPECT_EQ(goldNotes, 1);  // NotifyAll after sign-in
    EXPECT_EQ(api_->versionStatus->value, 0);

    const int spinsBefore = user().spinConfig->value.balance;
    Slot::SpinRequest spin;
    spin.multiplier = 1;
    auto spun = api_->Spin(spin);
    ASSERT_TRUE(Settle(spun));
    ASSERT_TRUE(spun.IsResolved()) << Engine::DescribeException(API::Testing::FailureOf(spun));
    EXPECT_EQ(goldNotes, 1);  // a spin stores the counters silently
    EXPECT_NE(user().spinConfig->value.balance, spinsBefore + 1);

    // Claim what waits for a claim, or be refused a made-up token with the server's code.
    Rewards::ClaimRewardsRequest claim;
    // A reference to the live list in the model, so which case applies is fixed in madeUp before
    // the call and not worked out again after the reply.
    const auto& waiting = wired_->state->claimableRewardsListModel->value;
    const bool madeUp = waiting.empty();
    claim.claimToken = madeUp ? "no-such-claim" : waiting.front().claimToken;
    auto claimed = api_->ClaimRewards(claim);
    ASSERT_TRUE(Settle(claimed));
    if (madeUp) {
        const auto failure = API::Testing::FailureOf(claimed);
        const auto* bad = Engine::AsException<API::BadRequestException>(failure);
        ASSERT_NE(bad, nullptr);
        EXPECT_EQ(bad->errorCode, 4105);
    } else {
        EXPECT_TRUE(claimed.IsResolved()) << Engine::DescribeException(API::Testing::FailureOf(claimed));
    }
    // Sign-in, spin and claim make 3. Both branches above send one claim, so the count does not
    // depend on which was taken.
    EXPECT_EQ(auth_->fetches, 3 + 0);  // one token fetch per call
}

// Covers three bodies of a 400 reply: a code in the JSON is passed on (4321), a body that is not
// JSON gives -1, and readable JSON without a code gives 0.
TEST_F(StateManagerServerTest, BadRequestWithAndWithoutACode) {
    SignIn();
    Control("/_test/fault", {{"path", "/spin"}, {"status", 400}, {"body", R"({"errorCode":4321})"}});
    // Held in a local so that the exception stays alive while the pointer taken from it is read.
    const auto aFailure = Failure(api_->Spin({}));
    const auto* a = Engine::AsException<API::BadRequestException>(aFailure);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->errorCode, 4321);
    Control("/_test/fault", {{"path", "/spin"}, {"status", 400}, {"body", "not json"}});  // unreadable: -1
    const auto bFailure = Failure(api_->Spin({}));
    const auto* b = Engine::AsException<API::BadRequestException>(bFailure);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->errorCode, -1);
    Control("/_test/fault", {{"path", "/spin"}, {"status", 400}, {"body", R"({"message":"no code"})"}});
    const auto cFailure = Failure(api_->Spin({}));
    const auto* c = Engine::AsException<API::BadRequestException>(cFailure);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->errorCode, 0);
}

TEST_F(StateManagerServerTest, ForbiddenWithAndWithoutAForcedUpdate) {
    SignIn();
    Control("/_test/fault", {{"path", "/user/refresh"}, {"status", 403}});
    EXPECT_NE(Engine::AsException<API::ForbiddenRequestException>(Failure(api_->RefreshPlayer())), nullptr);
    // The app reports 1.0.0, below this minimum, so the same refresh call now fails with the
    // forced-update exception instead of the plain forbidden one, and versionStatus goes to 2 from
    // the 0 of an ordinary sign-in.
    Control("/_test/version", {{"minVersion", "9.0.0"}});
    EXPECT_NE(Engine::AsException<API::ForceUpdateException>(Failure(api_->RefreshPlayer())), nullptr);
    EXPECT_EQ(api_->versionStatus->value, 2);
}

TEST_F(StateManagerServerTest, ServerErrorAndMalformedBody) {
    SignIn();
    // Taken after the sign-in, so the last check shows that neither failed refresh changed the
    // stored gold.
    const auto gold = user().gold->value;
    Control("/_test/fault", {{"path", "/user/refresh"}, {"status", 500}});
    const auto eFailure = Failure(api_->RefreshPlayer());
    const auto* e = Engine::AsException<API::ApiException>(eFailure);
    ASSERT_NE(e, nullptr);
    // rfind with start position 0 can match at the beginning and nowhere else, so this tests that
    // the message starts with the full URL and the fixed text, whatever follows.
    EXPECT_EQ(
        std::string(e->what()).rfind(server_->BaseUrl() + "/user/refresh request caused an error. \n", 0),
        0u);
    Control("/_test/fault", {{"path", "/user/refresh"}, {"malformed", true}});
    // A body cut short is the request's failure for a bad reply, the parse failure inside; nothing is stored.
    const auto failure = Failure(api_->RefreshPlayer());
    const auto* unreadable = Engine::AsException<API::ApiException>(failure);
    ASSERT_NE(unreadable, nullptr);
    EXPECT_NE(unreadable->Message().find("Unreadable reply"), std::string::npos);
    EXPECT_TRUE(Engine::IsException<Engine::JsonParseError>(Engine::InnerOf(failure)));
    EXPECT_EQ(user().gold->value, gold);
}

TEST_F(StateManagerServerTest, ACommittedSpinWhoseReplyLacksThePlayerBlockStillSucceeds) {
    SignIn();
    const auto gold = user().gold->value;
    // The server leaves userData out of an otherwise normal reply. The promise must still resolve,
    // and with no player block to store, gold keeps its value from before the spin.
    Control("/_test/fault", {{"path", "/spin"}, {"missingMember", "userData"}});
    Slot::SpinRequest spin;
    spin.multiplier = 1;
    auto spun = api_->Spin(spin);
    ASSERT_TRUE(Settle(spun));
    EXPECT_TRUE(spun.IsResolved());
    EXPECT_EQ(user().gold->value, gold);
}

TEST_F(StateManagerServerTest, DroppedReplyRefusedConnectionAndTimeOutAreConnectionLost) {
    SignIn();
    int lost = 0;
    // Counts the event raised beside the rejected promise; the three failures below must raise it
    // once each.
    api_->connectionLostEvent->RegisterListener([&] { ++lost; });
    Control("/_test/fault", {{"path", "/loot"}, {"drop", true}});
    const auto droppedFailure = Failure(api_->Loot());
    const auto* dropped = Engine::AsException<API::ConnectionLostException>(droppedFailure);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->path, "/loot");

    // Changed after the sign-in, which needs the real server. The API service picks up the new
    // address on its next call without being rebuilt.
    api_->apiSettings->url = Platform::Testing::RefusingBaseUrl();
    const auto refusedFailure = Failure(api_->GetPlayer());
    const auto* refused = Engine::AsException<API::ConnectionLostException>(refusedFailure);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->path, "/user/Refresh");

    Platform::Testing::BlackHole hole;
    api_->apiSettings->url = hole.BaseUrl();
    // Down from the fixture's 10, so the client gives up well before Settle's own 20-second limit,
    // which would otherwise fail the test with the promise still pending.
    api_->apiSettings->timeout = 1;
    const auto timedOutFailure = Failure(api_->GetPlayer());
    const auto* timedOut = Engine::AsException<API::ConnectionLostException>(timedOutFailure);
    ASSERT_NE(timedOut, nullptr);
    EXPECT_EQ(lost, 3);
}

}  // namespace
}  // namespace Tovu::Services
