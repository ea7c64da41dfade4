#include "server/state/StateManager.h"

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "core/testing/TestLogCapture.h"
#include "engine/data/JsonParseError.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "platform/auth/LocalServerTestSupport.h"
#include "server/api/ApiTestSupport.h"
#include "server/auth/IAuthService.h"
#include "server/state/StateTestSupport.h"
#include "server/testing/ServerTokenAuth.h"
#include "testserver/Server.h"

namespace Tovu::Services {
namespace {

using API::Testing::FakeApi;
using Testing::WiredState;

const std::string kUser =
    R"({"uid":"u1","displayName":"Ann","profileImageUrl":"http://img/a.png","inviteToken":"inv-1",
        "currencies":{"gold":{"balance":500},"spin":{"balance":20,"maxBalance":50}},
        "experience":{"amount":9},"shield":{"amount":1,"maxAmount":3},"betMaxStep":4,
        "covel":{"id":"2","buildingsState":[{"type":"tower","maxProgress":3}]},
        "attackPet":{"currentProgress":2,"maxProgress":5}})";
const std::string kFriends =
    R"([{"uid":"a","experience":10},{"uid":"b","experience":30},{"uid":"c","experience":20}])";

struct Fixture {
    FakeApi f;
    WiredState w{f.api};
    User::UserModel& user() { return *w.state->userModel; }
    StateManager& s() { return *w.state; }
    int goldNotes = 0;
    int spinNotes = 0;
    int nameNotes = 0;
    Fixture() {
        user().gold->value = 7;
        Store::StoreData store;
        store.Id = "s0";
        s().storeModel->value = store;
        user().dailyIncome->value = Covel::DailyIncome{};
        user().gold->Updated.Add([this](std::int64_t) { ++goldNotes; });
        user().spinConfig->Updated.Add([this](const auto&) { ++spinNotes; });
        user().displayName->Updated.Add([this](const auto&) { ++nameNotes; });
    }
};

struct Row {
    const char* name;
    std::function<void(API::ApiService&)> call;
    std::string path;
    std::string reply;
    std::int64_t gold;  // the gold value afterwards
    bool goldNotified;  // whether gold's listeners heard of it
    std::function<void(Fixture&)> check = [](Fixture&) {};
};

std::string WithUser(const std::string& rest = "") {
    return "{\"userData\":" + kUser + (rest.empty() ? "" : "," + rest) + "}";
}

// The spin result every spin reply needs before the client accepts it.
const std::string kSpinResult = R"("spinResult":{"type":"none","reels":["gold","loot","spins"]})";

// Every response event the state manager hears, one reply each: where the reply lands and who is told.
TEST(StateManagerTest, EveryReplyLandsInTheModelsSilentlyOrWithNotificationAsItsHandlerSays) {
    const std::vector<Row> rows{
        {"LoginGuestUser", [](auto& a) { a.LoginGuestUser({}); }, "/login/guest",
         WithUser(R"("storeData":{"id":"s1"},"packagesMap":{"p":"q"},"friendsData":)" + kFriends), 500, true,
         [](Fixture& x) {
             ASSERT_EQ(x.user().friendsData->items.size(), 3u);
             EXPECT_EQ(x.user().friendsData->items[0].uid, "b");
             EXPECT_EQ(x.user().friendsData->items[2].uid, "a");
             EXPECT_EQ(x.s().storeModel->value.Id, "s1");
             EXPECT_EQ(x.s().packagesMapModel->value.at("p"), "q");
             EXPECT_EQ(x.w.history->loads, 1);
             EXPECT_EQ(x.user().userStateConfig->value.inviteToken, "inv-1");
             EXPECT_EQ(x.user().covelConfig->value.id, "2");
             EXPECT_EQ(x.user().attackerProgressModel->value.maxProgress, 5);
         }},
        {"Spin", [](auto& a) { a.Spin({}); }, "/spin",
         WithUser(R"("claimableRewards":[{"claimToken":"c1","source":"spin","rewards":[]}],)" + kSpinResult),
         500, false,
         [](Fixture& x) {
             EXPECT_EQ(x.spinNotes, 0);
             EXPECT_EQ(x.nameNotes, 1);
             EXPECT_EQ(x.user().spinConfig->value.balance, 20);
             EXPECT_EQ(x.s().claimableRewardsListModel->value.size(), 1u);
         }},
        {"Build", [](auto& a) { a.Build({}); }, "/build",
         WithUser(R"("newBuildingState":{"type":"tower","progress":1,"maxProgress":3})"), 500, false},
        {"Attack", [](auto& a) { a.Attack({}); }, "/attack", WithUser(), 500, false},
        {"Loot", [](auto& a) { a.Loot(); }, "/loot", WithUser(), 500, false},
        {"AttackChange", [](auto& a) { a.AttackChange({}); }, "/attack/change", WithUser(), 500, false},
        {"CollectMapBonus", [](auto& a) { a.CollectMapBonus(); }, "/claim/dailyIncome", WithUser(), 500,
         false, [](Fixture& x) { EXPECT_FALSE(x.user().dailyIncome->value.has_value()); }},
        {"RefreshPlayer", [](auto& a) { a.RefreshPlayer(); }, "/user/refresh", WithUser(), 500, true},
        {"GetPlayer", [](auto& a) { a.GetPlayer(); }, "/user/Refresh", WithUser(), 500, false},
        {"LinkWithFacebook", [](auto& a) { a.LinkWithFacebook({}); }, "/login/link/facebook",
         WithUser("\"friendsData\":" + kFriends), 500, true,
         [](Fixture& x) {
             EXPECT_EQ(x.user().friendsData->items[0].uid, "a");
             EXPECT_EQ(x.spinNotes, 1);
         }},
        {"Buy", [](auto& a) { a.Buy({}); }, "/store/buy", WithUser(), 500, false,
         [](Fixture& x) { EXPECT_EQ(x.s().storeModel->value.Id, "s0"); }},
        {"BuyIGCProduct", [](auto& a) { a.BuyIGCProduct({}); }, "/product/buy",
         R"({"goldData":{"amount":500},"rewards":[{"type":"gold","quantity":5}]})", 500, false,
         [](Fixture& x) { EXPECT_EQ(x.s().rewardsModel->value.size(), 1u); }},
        {"PackUnpack", [](auto& a) { a.PackUnpack({}); }, "/collectibles/pack/unpack",
         R"({"rewards":[{"type":"xp","quantity":5}]})", 7, false,
         [](Fixture& x) { EXPECT_EQ(x.s().rewardsModel->value.size(), 1u); }},
        {"SellCard", [](auto& a) { a.SellCard({}); }, "/collectibles/card/sell",
         R"({"spinData":{"amount":33,"maxAmount":50,"fillInterval":60}})", 7, false,
         [](Fixture& x) {
             EXPECT_EQ(x.user().spinConfig->value.balance, 33);
             EXPECT_EQ(x.user().spinConfig->value.fillInterval, 60);
             EXPECT_EQ(x.spinNotes, 0);
         }},
        {"ClaimRewards", [](auto& a) { a.ClaimRewards({}); }, "/rewards/claim",
         WithUser(R"("claimedRewards":[{"reward":{"type":"gold","quantity":5},"source":"spin"}])"), 500,
         false, [](Fixture& x) { EXPECT_EQ(x.s().claimedRewardsModel->value.size(), 1u); }},
        {"CollectGifts", [](auto& a) { a.CollectGifts({}); }, "/gifts/collect", WithUser(), 500, false},
        {"SendGifts", [](auto& a) { a.SendGifts({}); }, "/gifts/send", R"({"userGiftsData":{}})", 7, false,
         [](Fixture& x) { EXPECT_TRUE(x.s().userGiftsModel->value.has_value()); }},
        {"CollectDailyGifts", [](auto& a) { a.CollectDailyGifts({}); }, "/dailyGifts/collect", WithUser(),
         500, false},
        {"CollectReferentReward", [](auto& a) { a.CollectReferentReward({}); }, "/referrer/referent/collect",
         WithUser(), 500, false},
        {"ClaimCampaignBonus", [](auto& a) { a.ClaimCampaignBonus({}); }, "/campaign/claim",
         R"({"goldData":{"amount":500},"experience":{"amount":9}})", 500, false,
         [](Fixture& x) { EXPECT_EQ(x.user().xp->value, 9); }},
        {"EditUserProfile", [](auto& a) { a.EditUserProfile({}); }, "/user/edit",
         R"({"userData":{"displayName":"Bea"}})", 7, false,
         [](Fixture& x) {
             EXPECT_EQ(x.user().displayName->value, "Bea");
             EXPECT_EQ(x.nameNotes, 1);
             EXPECT_EQ(x.user().guestName->value, "");
             EXPECT_TRUE(Engine::Prefs::HasKey(User::UserModel::kGuestNameKey));
         }},
        // Not heard by the state manager.
        {"LinkReferrer", [](auto& a) { a.LinkReferrer({}); }, "/referrer/link", WithUser(), 7, false},
        {"LinkRegistrationToken", [](auto& a) { a.LinkRegistrationToken({}); },
         "/user/registrationToken/link", WithUser(), 7, false},
        {"UpdateNotificationSettings", [](auto& a) { a.UpdateNotificationSettings({}); },
         "/settings/notifications/update", WithUser(), 7, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture x;
        x.user().guestName->value = "Guest 12";
        row.call(*x.f.api);
        x.f.Reply(row.path, 200, row.reply);
        ASSERT_EQ(x.f.transport->pendingCount(), 0u);
        EXPECT_EQ(x.user().gold->value, row.gold);
        EXPECT_EQ(x.goldNotes, row.goldNotified ? 1 : 0);
        row.check(x);
    }
}

// Committed requests whose replies lack a block: the model keeps its value and the caller sees success.
TEST(StateManagerTest, AReplyWithoutABlockLeavesItsModelAndStillSucceeds) {
    Fixture x;
    x.user().xp->value = 3;
    x.user().spinConfig->value.balance = 11;
    auto p1 = x.f.api->Spin({});
    x.f.Reply("/spin", 200, R"({"userData":{"uid":"u1","currencies":{}},)" + kSpinResult + "}");
    EXPECT_TRUE(p1.IsResolved());
    EXPECT_EQ(x.user().gold->value, 7);
    EXPECT_EQ(x.user().xp->value, 3);
    EXPECT_EQ(x.user().spinConfig->value.balance, 11);

    auto p2 = x.f.api->Buy({});
    x.f.Reply("/store/buy", 200, R"({"userData":{"uid":"u1"},"claimedRewards":[]})");
    EXPECT_TRUE(p2.IsResolved());
    EXPECT_EQ(x.s().storeModel->value.Id, "s0");

    auto p3 = x.f.api->SellCard({});
    x.f.Reply("/collectibles/card/sell", 200, "{}");
    EXPECT_TRUE(p3.IsResolved());
    EXPECT_EQ(x.user().spinConfig->value.balance, 11);

    auto p4 = x.f.api->Spin({});
    x.f.Reply("/spin", 200, "{" + kSpinResult + "}");  // no player block at all
    EXPECT_TRUE(p4.IsResolved());
    EXPECT_EQ(x.user().gold->value, 7);
}

TEST(StateManagerTest, ReportsNotifyOnlyWhenOneIsUnreadAndAbsentChallengesStay) {
    Fixture x;
    int reportNotes = 0;
    x.s().covelReportModel->Updated.Add([&](const auto&) { ++reportNotes; });
    Challenges::ChallengesStateData challenges;
    x.s().challengesStateModel->value = challenges;
    x.f.api->Spin({});
    x.f.Reply("/spin", 200, R"({"covelReportData":[{"isRead":true},{"isRead":true}],)" + kSpinResult + "}");
    EXPECT_EQ(x.s().covelReportModel->value.size(), 2u);
    EXPECT_EQ(reportNotes, 0);
    EXPECT_TRUE(x.s().challengesStateModel->value.has_value());
    x.f.api->Spin({});
    x.f.Reply("/spin", 200, R"({"covelReportData":[{"isRead":true},{"isRead":false}],)" + kSpinResult + "}");
    EXPECT_EQ(reportNotes, 1);
}

TEST(StateManagerTest, ALoginWithAMissingReferenceWritesNothingAndFails) {
    Fixture x;
    x.s().storeModel = nullptr;
    auto promise = x.f.api->LoginGuestUser({});
    x.f.Reply("/login/guest", 200, WithUser());
    EXPECT_TRUE(promise.IsRejected());
    EXPECT_EQ(x.user().gold->value, 7);
}

TEST(StateManagerTest, UnsubscribedItWritesNothing) {
    Fixture x;
    x.s().Unsubscribe();
    x.f.api->Spin({});
    x.f.Reply("/spin", 200, WithUser(kSpinResult));
    EXPECT_EQ(x.user().gold->value, 7);
    x.s().Subscribe();
}

// The state manager as a scene component: it hears the replies while enabled, and what ends that.

// How many handlers each response event the state manager hears holds, in the order it subscribes.
std::vector<std::size_t> ResponseHandlerCounts(API::ApiService& api) {
    return {api.LoginResponseEvent.Count(),
            api.SpinResponseEvent.Count(),
            api.BuildResponseEvent.Count(),
            api.AttackResponseEvent.Count(),
            api.LootResponseEvent.Count(),
            api.AttackChangeResponseEvent.Count(),
            api.MapCollectResponseEvent.Count(),
            api.RefreshPlayerResponseEvent.Count(),
            api.GetPlayerResponseEvent.Count(),
            api.LinkWithFacebookResponseEvent.Count(),
            api.OnBuyResponseEvent.Count(),
            api.BuyCardPackResponseEvent.Count(),
            api.PackUnpackResponseEvent.Count(),
            api.SellCardResponseEvent.Count(),
            api.ClaimRewardsResponseEvent.Count(),
            api.CollectGiftsResponseEvent.Count(),
            api.SendGiftsResponseEvent.Count(),
            api.CollectDailyGiftsResponseEvent.Count(),
            api.ReferentCollectResponseEvent.Count(),
            api.CampaignBonusClaimEvent.Count(),
            api.EditUserProfileResponseEvent.Count()};
}

// A player refresh notifies gold once each time the state manager hears it.
struct EnabledState {
    Engine::EngineHarness h;
    FakeApi f;
    std::shared_ptr<User::UserModel> user = std::make_shared<User::UserModel>();
    Engine::GameObject* object = Engine::GameObject::Create("StateManager", h.scene());
    StateManager* state = nullptr;
    int goldNotes = 0;

    EnabledState() {
        user->gold->Updated.Add([this](std::int64_t) { ++goldNotes; });
        object->SetActive(false);
        state = object->AddComponent<StateManager>();
        state->apiService = f.api;
        state->userModel = user;
        object->SetActive(true);
    }
    // The notifications of one refresh that sets gold to `gold`.
    int Refresh(std::int64_t gold) {
        const int before = goldNotes;
        f.api->RefreshPlayer();
        f.Reply(
            "/user/refresh", 200,
            R"({"userData":{"uid":"u1","currencies":{"gold":{"balance":)" + std::to_string(gold) + "}}}}");
        return goldNotes - before;
    }
};

TEST(StateManagerTest, HearsEachReplyOnceWhileEnabledAndNothingOnceDisabledDeactivatedOrDestroyed) {
    const std::vector<std::size_t> once(21, 1);
    const std::vector<std::size_t> none(21, 0);
    struct Case {
        const char* name;
        std::function<void(EnabledState&)> end;
        std::function<void(EnabledState&)> restart;  // null: it cannot hear again
    };
    const Case cases[] = {
        {"disabled", [](auto& x) { x.state->set_enabled(false); },
         [](auto& x) { x.state->set_enabled(true); }},
        {"deactivated", [](auto& x) { x.object->SetActive(false); },
         [](auto& x) { x.object->SetActive(true); }},
        {"destroyed", [](auto& x) { Engine::DestroyImmediate(x.object); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnabledState x;
        EXPECT_EQ(ResponseHandlerCounts(*x.f.api), once);
        x.state->Subscribe();  // already subscribed: nothing more
        EXPECT_EQ(ResponseHandlerCounts(*x.f.api), once);
        EXPECT_EQ(x.Refresh(500), 1);

        c.end(x);
        EXPECT_EQ(ResponseHandlerCounts(*x.f.api), none);
        EXPECT_EQ(x.Refresh(600), 0);
        EXPECT_EQ(x.user->gold->value, 500);
        if (!c.restart) {
            continue;
        }
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            c.restart(x);
            EXPECT_EQ(ResponseHandlerCounts(*x.f.api), once);
            EXPECT_EQ(x.Refresh(700 + round), 1);
            EXPECT_EQ(x.user->gold->value, 700 + round);
            c.end(x);
            EXPECT_EQ(ResponseHandlerCounts(*x.f.api), none);
        }
    }
}

TEST(StateManagerTest, WithoutAnApiServiceItSubscribesToNothingAndUnsubscribingIsHarmless) {
    StateManager state;
    state.Subscribe();
    state.Unsubscribe();
    state.Unsubscribe();
    FakeApi f;
    state.apiService = f.api;
    state.Subscribe();
    EXPECT_EQ(ResponseHandlerCounts(*f.api), std::vector<std::size_t>(21, 1));
    state.Unsubscribe();
    EXPECT_EQ(ResponseHandlerCounts(*f.api), std::vector<std::size_t>(21, 0));
}

// End to end: the API client and the state manager against the local server in-process, with its
// fault-injection routes.

using nlohmann::json;

class StateManagerServerTest : public ::testing::Test {
protected:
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
        Engine::Application::set_version("1.0.0");
        wired_ = std::make_unique<Testing::WiredState>(api_);
    }
    void TearDown() override {
        const std::string all = capture_->CrashText();
        if (!auth_->token.empty()) {
            EXPECT_EQ(all.find(auth_->token), std::string::npos);
            for (const auto& e : capture_->Exceptions()) {
                EXPECT_EQ(Engine::DescribeException(e).find(auth_->token), std::string::npos);
            }
        }
        wired_.reset();
        api_.reset();
        ServiceLocator::set_Current(nullptr);
        http_.reset();
        server_->Stop();
        capture_.reset();
    }

    template <class T>
    bool Settle(const Engine::Promise<T>& p) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (p.IsPending() && std::chrono::steady_clock::now() < deadline) {
            http_->Poll(20);
        }
        return !p.IsPending();
    }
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
    EXPECT_EQ(auth_->fetches, 3 + 0);  // one token fetch per call
}

TEST_F(StateManagerServerTest, BadRequestWithAndWithoutACode) {
    SignIn();
    Control("/_test/fault", {{"path", "/spin"}, {"status", 400}, {"body", R"({"errorCode":4321})"}});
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
    Control("/_test/version", {{"minVersion", "9.0.0"}});
    EXPECT_NE(Engine::AsException<API::ForceUpdateException>(Failure(api_->RefreshPlayer())), nullptr);
    EXPECT_EQ(api_->versionStatus->value, 2);
}

TEST_F(StateManagerServerTest, ServerErrorAndMalformedBody) {
    SignIn();
    const auto gold = user().gold->value;
    Control("/_test/fault", {{"path", "/user/refresh"}, {"status", 500}});
    const auto eFailure = Failure(api_->RefreshPlayer());
    const auto* e = Engine::AsException<API::ApiException>(eFailure);
    ASSERT_NE(e, nullptr);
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
    api_->connectionLostEvent->RegisterListener([&] { ++lost; });
    Control("/_test/fault", {{"path", "/loot"}, {"drop", true}});
    const auto droppedFailure = Failure(api_->Loot());
    const auto* dropped = Engine::AsException<API::ConnectionLostException>(droppedFailure);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->path, "/loot");

    api_->apiSettings->url = Platform::Testing::RefusingBaseUrl();
    const auto refusedFailure = Failure(api_->GetPlayer());
    const auto* refused = Engine::AsException<API::ConnectionLostException>(refusedFailure);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->path, "/user/Refresh");

    Platform::Testing::BlackHole hole;
    api_->apiSettings->url = hole.BaseUrl();
    api_->apiSettings->timeout = 1;
    const auto timedOutFailure = Failure(api_->GetPlayer());
    const auto* timedOut = Engine::AsException<API::ConnectionLostException>(timedOutFailure);
    ASSERT_NE(timedOut, nullptr);
    EXPECT_EQ(lost, 3);
}

}  // namespace
}  // namespace Tovu::Services
