// "/build" and "/claim/dailyIncome".
#include "testserver/ServerTestSupport.h"

namespace Tovu::TestServer::Testing {
namespace {

class CovelTest : public ServerTest {
protected:
    // Returns a copy of the first entry with this type. The reply must already hold userData,
    // covel and buildingsState, because reading a const json with operator[] does not create
    // missing members.
    json Building(const json& reply, const std::string& type) {
        for (const auto& b : reply["userData"]["covel"]["buildingsState"]) {
            if (b["type"] == type) {
                return b;
            }
        }
        // nullptr becomes a JSON null, so a missing building makes a later comparison such as
        // progress == 0 fail instead of matching by accident.
        return nullptr;
    }
};

// The guest's gold works out at 10000 to begin with: the first step costs 500 and leaves 9500, and
// the next step is then quoted at 1000.
TEST_F(CovelTest, BuildingCostsGoldAndRaisesProgressWithAnXpReward) {
    Session s = Guest();
    json house = Building(s.login, "house");
    ASSERT_EQ(house["progress"], 0);
    EXPECT_EQ(house["upgradeCost"], 500);
    EXPECT_EQ(house["fixCost"], 250);
    EXPECT_EQ(house["maxProgress"], 4);
    auto reply = Post("/build", {{"type", "house"}}, s.idToken);
    ASSERT_EQ(reply.status, 200) << reply.text;
    EXPECT_EQ(reply.body["newBuildingState"]["progress"], 1);
    EXPECT_EQ(reply.body["newBuildingState"]["upgradeCost"], 1000);  // rising per level
    EXPECT_EQ(reply.body["userData"]["currencies"]["gold"]["balance"], 9500);
    EXPECT_EQ(reply.body["claimedRewards"][0]["source"], "build");
    EXPECT_EQ(reply.body["claimedRewards"][0]["reward"]["type"], "xp");
    EXPECT_EQ(reply.body["userData"]["experience"]["amount"], 10);
    EXPECT_FALSE(reply.body["shouldMoveToNextCovel"].get<bool>());
    for (const char* member : {"covelMapData", "dailyIncome", "claimableRewards", "covelReportData"}) {
        EXPECT_TRUE(reply.body.contains(member)) << member;
    }
}

// Code 4104 covers both an unknown type and a finished building, while 4102 means too little gold.
TEST_F(CovelTest, BuildIsRefusedForUnknownOrCompleteBuildingsAndWithoutGold) {
    Session s = Guest();
    EXPECT_EQ(Post("/build", {{"type", "castle"}}, s.idToken).ErrorCode(), 4104);
    // Leaves the ship one step short and the other buildings at the maximum of 4, so the house can
    // take no further step.
    Debug(s, {{"functionName", "CovelBuildToLastItem"}});
    EXPECT_EQ(Post("/build", {{"type", "house"}}, s.idToken).ErrorCode(), 4104);  // complete
    Debug(s, {{"functionName", "GetGold"}, {"goldAmount", 100}});
    // The ship still has a step left, so the lack of gold is the reason for the refusal, and the
    // balance of 100 must stay untouched.
    auto poor = Post("/build", {{"type", "ship"}}, s.idToken);
    EXPECT_EQ(poor.ErrorCode(), 4102);
    EXPECT_EQ(PlayerState(s.uid)["gold"], 100);
}

// Two builds take the farm to 2, the attack lowers it to 1 and marks it damaged, and the next
// /build clears the damage and brings it back to 2.
TEST_F(CovelTest, ADamagedBuildingIsRepairedForHalfTheCost) {
    Session bob = Facebook("fb_1002");
    Session alice = Facebook("fb_1001");
    ASSERT_EQ(Post("/build", {{"type", "farm"}}, bob.idToken).status, 200);
    ASSERT_EQ(Post("/build", {{"type", "farm"}}, bob.idToken).status, 200);
    Spin(alice, "attack");
    ASSERT_EQ(Post("/attack/change", {{"uid", bob.uid}}, alice.idToken).status, 200);
    ASSERT_EQ(Post("/attack", {{"type", "farm"}}, alice.idToken).status, 200);
    json farm = Building(Post("/user/refresh", {}, bob.idToken).body, "farm");
    ASSERT_TRUE(farm["isDamaged"].get<bool>());
    ASSERT_EQ(farm["progress"], 1);
    // Read after the two builds and the attack, so that only the repair lies between this balance
    // and the one in the reply.
    std::int64_t gold = PlayerState(bob.uid)["gold"];
    auto fix = Post("/build", {{"type", "farm"}}, bob.idToken);
    ASSERT_EQ(fix.status, 200);
    EXPECT_EQ(fix.body["claimedRewards"][0]["source"], "fix");
    EXPECT_EQ(fix.body["newBuildingState"]["progress"], 2);
    EXPECT_FALSE(fix.body["newBuildingState"]["isDamaged"].get<bool>());
    EXPECT_EQ(fix.body["userData"]["currencies"]["gold"]["balance"],
              gold - farm["fixCost"].get<std::int64_t>());
}

// The reply describes two covels at once: newBuildingState is the finished ship of the old one at
// 4, while userData already shows covel 2 with its first building at 0.
TEST_F(CovelTest, CompletingACovelMovesOnPaysAClaimableAndStartsTheIncome) {
    Session s = Guest();
    Debug(s, {{"functionName", "CovelBuildToLastItem"}});
    auto reply = Post("/build", {{"type", "ship"}}, s.idToken);
    ASSERT_EQ(reply.status, 200) << reply.text;
    EXPECT_TRUE(reply.body["shouldMoveToNextCovel"].get<bool>());
    EXPECT_EQ(reply.body["newBuildingState"]["progress"], 4);
    EXPECT_EQ(reply.body["userData"]["covel"]["id"], "2");
    EXPECT_EQ(reply.body["userData"]["covel"]["buildingsState"][0]["progress"], 0);
    EXPECT_EQ(reply.body["userData"]["betMaxStep"], 20);
    EXPECT_TRUE(reply.body["covelMapData"]["covels"][0]["isCompleted"].get<bool>());
    EXPECT_EQ(reply.body["dailyIncome"]["income"], 100);
    bool covelComplete = false;
    for (const auto& c : reply.body["claimableRewards"]) {
        covelComplete = covelComplete || c["source"] == "covelComplete";
    }
    EXPECT_TRUE(covelComplete);
    EXPECT_TRUE(reply.body.contains("albumData"));
}

TEST_F(CovelTest, TheSuperCovelAndTheLastCovelHaveTheirOwnEndings) {
    Session s = Guest();
    Debug(s, {{"functionName", "MoveToCovel"}, {"covelId", 3}});
    Debug(s, {{"functionName", "CovelBuildToLastItem"}});
    // The debug commands set progress without giving gold, so the balance is raised to pay for the
    // last ship step at this covel.
    Debug(s, {{"functionName", "GetGold"}, {"goldAmount", 10000000}});
    auto super = Post("/build", {{"type", "ship"}}, s.idToken);
    std::vector<std::string> sources;
    for (const auto& c : super.body["claimableRewards"]) {
        sources.push_back(c["source"]);
    }
    EXPECT_NE(std::find(sources.begin(), sources.end(), "superCovelComplete"), sources.end());

    Debug(s, {{"functionName", "MoveToCovel"}, {"covelId", 5}});
    Debug(s, {{"functionName", "CovelBuildToLastItem"}});
    // No gold is added for this second build; it is paid from what the first one left. Covel 5
    // then stays current and hasFinishedAllCovels is set, as there is no next covel.
    auto last = Post("/build", {{"type", "ship"}}, s.idToken);
    ASSERT_EQ(last.status, 200);
    EXPECT_FALSE(last.body["shouldMoveToNextCovel"].get<bool>());
    EXPECT_TRUE(last.body["userData"]["hasFinishedAllCovels"].get<bool>());
    EXPECT_EQ(last.body["userData"]["covel"]["id"], "5");
}

// Code 4106 is expected in three states: no income yet, income started but its first day not over,
// and income already collected for this day.
TEST_F(CovelTest, DailyIncomeIsCollectedOncePerPeriod) {
    Session s = Guest();
    EXPECT_EQ(Post("/claim/dailyIncome", {}, s.idToken).ErrorCode(), 4106);  // nothing earns yet
    Debug(s, {{"functionName", "CovelBuildToLastItem"}});
    ASSERT_EQ(Post("/build", {{"type", "ship"}}, s.idToken).status, 200);
    EXPECT_EQ(Post("/claim/dailyIncome", {}, s.idToken).ErrorCode(), 4106);  // the period has just begun
    Advance(86400);
    std::int64_t gold = PlayerState(s.uid)["gold"];
    auto collect = Post("/claim/dailyIncome", {}, Reauthenticate(s));
    ASSERT_EQ(collect.status, 200) << collect.text;
    EXPECT_EQ(collect.body["claimedRewards"][0]["source"], "dailyIncome");
    EXPECT_EQ(collect.body["claimedRewards"][0]["reward"]["quantity"], 100);
    EXPECT_EQ(collect.body["userData"]["currencies"]["gold"]["balance"], gold + 100);
    EXPECT_EQ(collect.body["dailyIncome"]["nextCollectTime"], "2024-05-03T10:00:00.000Z");
    EXPECT_EQ(Post("/claim/dailyIncome", {}, s.idToken).ErrorCode(), 4106);
}

}  // namespace
}  // namespace Tovu::TestServer::Testing
