#include "server/state/StateManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "server/api/ApiTestSupport.h"
#include "server/state/StateTestSupport.h"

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
         WithUser(R"("claimableRewards":[{"claimToken":"c1","source":"spin","rewards":[]}])"), 500, false,
         [](Fixture& x) {
             EXPECT_EQ(x.spinNotes, 0);
             EXPECT_EQ(x.nameNotes, 1);
             EXPECT_EQ(x.user().spinConfig->value.balance, 20);
             EXPECT_EQ(x.s().claimableRewardsListModel->value.size(), 1u);
         }},
        {"Build", [](auto& a) { a.Build({}); }, "/build", WithUser(), 500, false},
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
    x.f.Reply("/spin", 200, R"({"userData":{"uid":"u1","currencies":{}}})");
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
    x.f.Reply("/spin", 200, "{}");  // no player block at all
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
    x.f.Reply("/spin", 200, R"({"covelReportData":[{"isRead":true},{"isRead":true}]})");
    EXPECT_EQ(x.s().covelReportModel->value.size(), 2u);
    EXPECT_EQ(reportNotes, 0);
    EXPECT_TRUE(x.s().challengesStateModel->value.has_value());
    x.f.api->Spin({});
    x.f.Reply("/spin", 200, R"({"covelReportData":[{"isRead":true},{"isRead":false}]})");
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
    x.f.Reply("/spin", 200, WithUser());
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

}  // namespace
}  // namespace Tovu::Services
