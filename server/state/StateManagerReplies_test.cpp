// Replies that lack a block or hold read reports: what the models keep and who is told.
#include "server/state/StateManager.h"

#include <gtest/gtest.h>

#include "server/messages/BuyIAPRequest.h"
#include "server/messages/BuyIAPResponse.h"
#include "server/messages/LoginRequest.h"
#include "server/messages/LoginResponse.h"
#include "server/messages/SellCardRequest.h"
#include "server/messages/SellCardResponse.h"
#include "server/messages/SpinRequest.h"
#include "server/messages/SpinResponseData.h"
#include "server/records/social/ChallengesStateData.h"
#include "server/state/StateManagerTest.h"

namespace Tovu::Services {
namespace {

using namespace StateManagerTesting;

// Committed requests whose replies lack a block: the model keeps its value and the caller sees success.
TEST(StateManagerTest, AReplyWithoutABlockLeavesItsModelAndStillSucceeds) {
    // The expected gold of 7 and store id s0 are starting values of the fixture; experience and
    // spins are set here so that an unwanted reset to zero would show.
    Fixture x;
    x.user().xp->value = 3;
    x.user().spinConfig->value.balance = 11;
    auto p1 = x.f.api->Spin({});
    // The currencies block is present but empty, which exercises the inner gold and spin checks;
    // experience is missing altogether.
    x.f.Reply("/spin", 200, R"({"userData":{"uid":"u1","currencies":{}},)" + kSpinResult + "}");
    EXPECT_TRUE(p1.IsResolved());
    EXPECT_EQ(x.user().gold->value, 7);
    EXPECT_EQ(x.user().xp->value, 3);
    EXPECT_EQ(x.user().spinConfig->value.balance, 11);

    auto p2 = x.f.api->Buy({});
    x.f.Reply("/store/buy", 200, R"({"userData":{"uid":"u1"},"claimedRewards":[]})");
    EXPECT_TRUE(p2.IsResolved());
    EXPECT_EQ(x.s().storeModel->value.Id, "s0");

    // An empty object is the smallest reply: without spinData the balance stays 11.
    auto p3 = x.f.api->SellCard({});
    x.f.Reply("/collectibles/card/sell", 200, "{}");
    EXPECT_TRUE(p3.IsResolved());
    EXPECT_EQ(x.user().spinConfig->value.balance, 11);

    // ParseUserData gets a null pointer, logs and returns, and the promise must still resolve.
    auto p4 = x.f.api->Spin({});
    x.f.Reply("/spin", 200, "{" + kSpinResult + "}");  // no player block at all
    EXPECT_TRUE(p4.IsResolved());
    EXPECT_EQ(x.user().gold->value, 7);
}

// Covers the two guards in OnSpin: the unread test on reports and the presence test on challenges.
TEST(StateManagerTest, ReportsNotifyOnlyWhenOneIsUnreadAndAbsentChallengesStay) {
    Fixture x;
    int reportNotes = 0;
    x.s().covelReportModel->Updated.Add([&](const auto&) { ++reportNotes; });
    Challenges::ChallengesStateData challenges;
    // Even a default record makes the optional non-empty, so has_value would turn false if the
    // spin reply overwrote it.
    x.s().challengesStateModel->value = challenges;
    x.f.api->Spin({});
    x.f.Reply("/spin", 200, R"({"covelReportData":[{"isRead":true},{"isRead":true}],)" + kSpinResult + "}");
    EXPECT_EQ(x.s().covelReportModel->value.size(), 2u);
    EXPECT_EQ(reportNotes, 0);
    EXPECT_TRUE(x.s().challengesStateModel->value.has_value());
    // The counter is not reset, so 0 from the all-read reply plus 1 from this one gives 1.
    x.f.api->Spin({});
    x.f.Reply("/spin", 200, R"({"covelReportData":[{"isRead":true},{"isRead":false}],)" + kSpinResult + "}");
    EXPECT_EQ(reportNotes, 1);
}

}  // namespace
}  // namespace Tovu::Services
