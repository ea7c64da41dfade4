/*
 * Runs one successful reply through each response event the state manager hears, plus three calls
 * it does not listen to, and checks where the data lands. The cases are rows of a table: the call,
 * the path and body of the reply, the expected gold, whether gold's listeners are told, and an
 * optional extra check. The loop at the end gives each row a new Fixture, so rows cannot affect
 * one another. Gold starts at 7 and the shared player block carries 500, so the final value shows
 * whether the reply was stored.
 */
#include "server/state/StateManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/device/Prefs.h"
#include "server/messages/ApiOperationRecords.h"
#include "server/state/StateManagerTest.h"

namespace Tovu::Services {
namespace {

using namespace StateManagerTesting;

struct Row {
    const char* name;
    std::function<void(API::ApiService&)> call;
    std::string path;
    std::string reply;
    // 7 means that the reply left gold alone, 500 that it was written.
    std::int64_t gold;  // the gold value afterwards
    bool goldNotified;  // whether gold's listeners heard of it
    // Does nothing by default, so a row with no more to check can leave it out.
    std::function<void(Fixture&)> check = [](Fixture&) {};
};

// Every response event the state manager hears, one reply each: where the reply lands and who is told.
TEST(StateManagerTest, EveryReplyLandsInTheModelsSilentlyOrWithNotificationAsItsHandlerSays) {
    const std::vector<Row> rows{
        {"LoginGuestUser", [](auto& a) { a.LoginGuestUser({}); }, "/login/guest",
         WithUser(R"("storeData":{"id":"s1"},"packagesMap":{"p":"q"},"friendsData":)" + kFriends), 500, true,
         [](Fixture& x) {
             // ASSERT, because the lines below index into the list; on failure it leaves this
             // lambda only.
             ASSERT_EQ(x.user().friendsData->items.size(), 3u);
             // Sign-in sorts friends by experience, highest first: the reply lists a 10, b 30, c
             // 20, and the model holds b, c, a.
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
             // Silence is decided per model: a spin stores gold and spins without telling
             // listeners, yet the display name does notify.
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
             // Unlike sign-in, linking keeps the friends in the order of the reply, so a stays
             // first despite having the least experience.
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
             // The reply's amount becomes the balance. Gold stays at 7 because this reply does not
             // mention it.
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
             // Choosing a name clears the guest name that the loop set to "Guest 12". The key must
             // exist in the stored settings afterwards, so the cleared name is saved and not
             // removed.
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
        // Set for all rows, though the profile edit is the one that checks it.
        x.user().guestName->value = "Guest 12";
        row.call(*x.f.api);
        x.f.Reply(row.path, 200, row.reply);
        // The single reply must have answered all that the call sent; a request still waiting
        // would make the checks below meaningless.
        ASSERT_EQ(x.f.transport->pendingCount(), 0u);
        EXPECT_EQ(x.user().gold->value, row.gold);
        // An exact count, so a reply that notifies twice fails as well.
        EXPECT_EQ(x.goldNotes, row.goldNotified ? 1 : 0);
        row.check(x);
    }
}

}  // namespace
}  // namespace Tovu::Services
