// "/spin", "/attack", "/attack/change" and "/loot", with the refill and super-mode rules.
#include "testserver/ServerTestSupport.h"

#include <cmath>
#include <set>

namespace Tovu::TestServer::Testing {
namespace {

// Plays the slot endpoints over requests and checks both the replies and the stored state of the
// players involved. Tests force the result they need, so payouts, blocks and progress can be
// compared with exact numbers; only the seed test relies on the free draw. Most scenarios first
// spin an attack or loot and then finish it with a second request. The helpers read balances from
// a reply's user data and redirect a pending attack to a chosen player.
class SlotTest : public ServerTest {
protected:
    std::int64_t Gold(const json& reply) { return reply["userData"]["currencies"]["gold"]["balance"]; }
    int Spins(const json& reply) { return reply["userData"]["currencies"]["spin"]["balance"]; }
    // Makes a second player the given player's target: a Facebook friend of Alice chosen through
    // /attack/change.
    void TargetFriend(const Session& attacker, const Session& target) {
        // Needs an attack already pending for the attacker. A failed ASSERT here leaves only this
        // helper, not the test that called it.
        auto change = Post("/attack/change", {{"uid", target.uid}}, attacker.idToken);
        ASSERT_EQ(change.status, 200) << change.text;
        ASSERT_EQ(change.body["actionData"]["target"]["uid"], target.uid);
    }
};

// Plays the four paying types in a row on one account, so each case compares with the balance just
// before it.
TEST_F(SlotTest, PayingResultsShowTheirSymbolAndPayByCovelAndMultiplier) {
    Session s = Guest();
    struct Case {
        const char* type;
        int multiplier;
        const char* rewardType;
        std::int64_t quantity;
    };
    // The quantities show the bases on the first covel: 200 / 2 = 100 gold, 1500 / 3 = 500 for the
    // big one, 10 / 2 = 5 spins, and one shield.
    for (const Case& c : {Case{"gold", 2, "gold", 200}, Case{"big_gold", 3, "gold", 1500},
                          Case{"spins", 2, "spins", 10}, Case{"defense", 1, "shield", 1}}) {
        // Read again for every case, because the earlier ones have already changed gold and spins.
        json before = Post("/user/refresh", {}, s.idToken).body;
        json reply = Spin(s, c.type, c.multiplier);
        EXPECT_EQ(reply["spinResult"]["type"], c.type);
        EXPECT_EQ(reply["spinResult"]["reels"], json::array({c.type, c.type, c.type}));
        ASSERT_FALSE(reply["claimedRewards"].empty()) << c.type;
        const json& first = reply["claimedRewards"][0];
        EXPECT_EQ(first["source"], "spin");
        EXPECT_EQ(first["reward"]["type"], c.rewardType) << c.type;
        EXPECT_EQ(first["reward"]["quantity"], c.quantity) << c.type;
        std::int64_t goldGain = std::string(c.rewardType) == "gold" ? c.quantity : 0;
        EXPECT_EQ(Gold(reply), Gold(before) + goldGain) << c.type;
        int spinGain = std::string(c.rewardType) == "spins" ? static_cast<int>(c.quantity) : 0;
        // The bet goes off and won spins come on top. From 50 the balance runs 48, 45, 53 and 52,
        // so a win may lift it above the refill maximum of 50.
        EXPECT_EQ(Spins(reply), Spins(before) - c.multiplier + spinGain) << c.type;
        EXPECT_FALSE(reply.contains("actionData"));
    }
    // One defense result gives two rewards: the shield checked above and a point of progress for
    // the defense pet.
    json after = Post("/user/refresh", {}, s.idToken).body["userData"];
    EXPECT_EQ(after["shield"]["amount"], 1);
    EXPECT_EQ(after["defensePet"]["currentProgress"], 1);
}

// The reels of a loss are random, so ten spins are checked rather than one.
TEST_F(SlotTest, NothingShowsThreeSymbolsThatAreNotAllEqual) {
    Session s = Guest();
    for (int i = 0; i < 10; ++i) {
        json reply = Spin(s, "none");
        const json& reels = reply["spinResult"]["reels"];
        ASSERT_EQ(reels.size(), 3u);
        EXPECT_FALSE(reels[0] == reels[1] && reels[1] == reels[2]) << reels.dump();
        EXPECT_TRUE(reply["claimedRewards"].empty());
    }
}

TEST_F(SlotTest, TheMultiplierMustBeBetweenOneAndTheCeilingAndTheBalance) {
    Session s = Guest();
    // Brings the balance to exactly 7, so that 8 is the first bet it cannot cover.
    Debug(s, {{"functionName", "GetSpins"}, {"spinsAmount", 7}});
    for (int multiplier : {0, -1, 8, 11}) {
        EXPECT_EQ(Post("/spin", {{"multiplier", multiplier}}, s.idToken).ErrorCode(), 4101) << multiplier;
    }
    // Betting the whole balance is allowed and leaves 0, after which even a bet of 1 is refused.
    EXPECT_EQ(Post("/spin", {{"multiplier", 7}}, s.idToken).status, 200);
    EXPECT_EQ(Post("/spin", {{"multiplier", 1}}, s.idToken).ErrorCode(), 4101);  // balance is 0 now
}

// Follows the refill by moving the test clock: nothing comes one second early, five spins come on
// time, and filling stops at 50.
TEST_F(SlotTest, SpinsRefillWhileBelowTheMaximum) {
    Session s = Guest();
    json reply = Spin(s, "none", 10);  // 50 -> 40
    EXPECT_EQ(Spins(reply), 40);
    EXPECT_EQ(reply["userData"]["currencies"]["spin"]["nextFillTime"], "2024-05-01T10:05:00.000Z");
    // One second short of the 300-second step, so the balance must not have moved yet.
    Advance(299);
    EXPECT_EQ(Spins(Post("/user/refresh", {}, s.idToken).body), 40);
    Advance(1);
    json refreshed = Post("/user/refresh", {}, s.idToken).body;
    // One step adds five spins, 40 to 45, and the next fill time moves on by another five minutes.
    EXPECT_EQ(Spins(refreshed), 45);
    EXPECT_EQ(refreshed["userData"]["currencies"]["spin"]["nextFillTime"], "2024-05-01T10:10:00.000Z");
    Advance(10 * 86400);  // a long absence fills up to the maximum, not beyond
    refreshed = Post("/user/refresh", {}, Reauthenticate(s)).body;
    EXPECT_EQ(Spins(refreshed), 50);
    // At the maximum no refill is running, so the field is missing rather than empty.
    EXPECT_FALSE(refreshed["userData"]["currencies"]["spin"].contains("nextFillTime"));
}

TEST_F(SlotTest, AnAttackResultLeavesAPendingAttackThatBlocksSpins) {
    Session s = Guest();
    json reply = Spin(s, "attack", 2);
    ASSERT_TRUE(reply.contains("actionData"));
    const json& action = reply["actionData"];
    EXPECT_EQ(action["type"], "attack");
    EXPECT_EQ(action["betMulti"], 2);
    EXPECT_TRUE(action["target"]["covel"]["buildingsState"].is_array());
    // The original target is offered under the uid "RANDOM", the same word that /attack/change
    // accepts as the way back to it.
    EXPECT_EQ(action["randomTarget"]["uid"], "RANDOM");
    // The pet has its charge already, although the attack itself has not been carried out.
    EXPECT_EQ(reply["userData"]["attackPet"]["currentProgress"], 1);
    EXPECT_EQ(Post("/spin", {{"multiplier", 1}}, s.idToken).ErrorCode(), 4103);
    // A pending attack does not count as a pending loot, so the wrong endpoint gives the same
    // error as having no action.
    EXPECT_EQ(Post("/loot", {}, s.idToken).ErrorCode(), 4103);
}

// Logging in again with the same token drops the pending action. Without that, a client that lost
// its attack screen could not spin any more.
TEST_F(SlotTest, ANewSessionAbandonsAnUnfinishedAttackOrLootSoSpinsPlayAgain) {
    Session s = Guest();
    for (const char* outcome : {"attack", "loot"}) {
        SCOPED_TRACE(outcome);
        Spin(s, outcome);
        ASSERT_EQ(Post("/spin", {{"multiplier", 1}}, s.idToken).ErrorCode(), 4103);
        ASSERT_EQ(Post("/login/guest", json::object(), s.idToken).status, 200);
        EXPECT_EQ(Post("/spin", {{"multiplier", 1}}, s.idToken).status, 200);
        // The outcome's own endpoint now refuses, which shows that the action is gone and not
        // merely ignored by the spin. The building type matters only to /attack, and the pending
        // check comes before it is read.
        EXPECT_EQ(Post(std::string("/") + outcome, {{"type", "house"}}, s.idToken).ErrorCode(), 4103);
    }
}

// The target is whichever one the server picked, so the test reads its buildings and shields and
// works out the expected result from them.
TEST_F(SlotTest, AnAttackDamagesTheChosenBuildingAndPaysByCovelAndBet) {
    Session s = Guest();
    json action = Spin(s, "attack", 2)["actionData"];
    std::string target = action["target"]["uid"];
    std::string building;
    int progress = 0;
    // Takes the first building with some progress, since one at 0 would be refused.
    for (const auto& b : action["target"]["covel"]["buildingsState"]) {
        if (b["progress"].get<int>() > 0) {
            building = b["type"];
            progress = b["progress"];
            break;
        }
    }
    ASSERT_FALSE(building.empty());
    // The wrong building is refused but the attack stays pending, which the successful call below
    // depends on.
    EXPECT_EQ(Post("/attack", {{"type", "no-such"}}, s.idToken).ErrorCode(), 4104);
    // Must be read before the attack, which uses up a shield if there is one.
    json shieldsBefore = PlayerState(target)["shields"];
    auto reply = Post("/attack", {{"type", building}}, s.idToken);
    ASSERT_EQ(reply.status, 200) << reply.text;
    bool shielded = shieldsBefore.get<int>() > 0;
    EXPECT_EQ(reply.body["isBlocked"], shielded);
    EXPECT_EQ(reply.body["newBuildingState"]["progress"], shielded ? progress : progress - 1);
    EXPECT_EQ(reply.body["claimedRewards"][0]["source"], "attack");
    // A full hit pays 5000 * 2 = 10000 at bet 2; a block divides that by 4 and leaves 2500.
    EXPECT_EQ(reply.body["claimedRewards"][0]["reward"]["quantity"], shielded ? 2500 : 10000);
    EXPECT_TRUE(reply.body["nextAttackTarget"].is_object());
    EXPECT_EQ(Post("/attack", {{"type", building}}, s.idToken).ErrorCode(), 4103);  // it was used
}

// Attacks the same house three times, against a shield, against super defense and with no defense,
// and then reads what the target was told.
TEST_F(SlotTest, ShieldsAndSuperDefenseBlockAttacksAndTheTargetHearsOfIt) {
    Session bob = Facebook("fb_1002");
    Session alice = Facebook("fb_1001");
    // Two builds bring Bob's house to progress 2, enough to show two blocks and then one real hit.
    ASSERT_EQ(Post("/build", {{"type", "house"}}, bob.idToken).status, 200);
    ASSERT_EQ(Post("/build", {{"type", "house"}}, bob.idToken).status, 200);
    Spin(bob, "defense");  // one shield

    Spin(alice, "attack");
    TargetFriend(alice, bob);
    auto shielded = Post("/attack", {{"type", "house"}}, alice.idToken);
    ASSERT_EQ(shielded.status, 200) << shielded.text;
    EXPECT_TRUE(shielded.body["isBlocked"].get<bool>());
    EXPECT_EQ(shielded.body["blockType"], "shield");
    // A plain attack has a single bomb and the shield stops it, so the house stays at 2.
    EXPECT_EQ(shielded.body["newBuildingState"]["progress"], 2);
    // At bet 1 the full pay would be 5000, so a block gives 5000 / 4 = 1250.
    EXPECT_EQ(shielded.body["claimedRewards"][0]["reward"]["quantity"], 1250);

    Debug(bob, {{"functionName", "SetPetSuper"}, {"pet", "defense"}, {"shouldReset", false}});
    Spin(alice, "attack");
    TargetFriend(alice, bob);
    auto superBlocked = Post("/attack", {{"type", "house"}}, alice.idToken);
    EXPECT_EQ(superBlocked.body["blockType"], "superDefense");
    EXPECT_EQ(superBlocked.body["newBuildingState"]["progress"], 2);

    // The super mode is taken away again and the shield is already spent, so the third attack gets
    // through.
    Debug(bob, {{"functionName", "SetPetSuper"}, {"pet", "defense"}, {"shouldReset", true}});
    Spin(alice, "attack");
    TargetFriend(alice, bob);
    auto hit = Post("/attack", {{"type", "house"}}, alice.idToken);
    EXPECT_FALSE(hit.body["isBlocked"].get<bool>());
    EXPECT_EQ(hit.body["newBuildingState"]["progress"], 1);
    EXPECT_TRUE(hit.body["newBuildingState"]["isDamaged"].get<bool>());
    EXPECT_EQ(hit.body["newBuildingState"]["attackerImageUrl"], alice.login["userData"]["profileImageUrl"]);

    // Bob learns of the attacks from the reply to his own spin; a result of "none" adds nothing
    // else to it.
    json bobView = Spin(bob, "none");
    std::vector<std::string> types;
    for (const auto& report : bobView["covelReportData"]) {
        types.push_back(report["type"]);
        EXPECT_EQ(report["displayName"], "Alice Tester");
        EXPECT_FALSE(report["isRead"].get<bool>());
    }
    // Reports are listed oldest first, in the order of the three attacks, while the stories below
    // run the other way.
    EXPECT_EQ(types, (std::vector<std::string>{"attackBlocked", "attackSuperBlocked", "attack"}));
    // The three attacks share one entry because stories are grouped by attacker.
    ASSERT_EQ(bobView["covelStoryData"].size(), 1u);
    EXPECT_EQ(bobView["covelStoryData"][0]["uid"], alice.uid);
    EXPECT_EQ(bobView["covelStoryData"][0]["stories"][0]["type"], "attack");  // newest first
    // The first spin delivered the reports as unread and marked them afterwards, so the second one
    // shows them as read.
    EXPECT_TRUE(Spin(bob, "none")["covelReportData"][0]["isRead"].get<bool>());
}

// Charges the attack pet by playing, without the debug switch, and follows the super mode from its
// start to its end.
TEST_F(SlotTest, AFullAttackerPetMakesASuperAttackThatHitsThreeTimes) {
    Session bob = Facebook("fb_1002");
    Session alice = Facebook("fb_1001");
    Debug(bob, {{"functionName", "CovelBuildToLastItem"}});  // Bob's house at 4
    // Four attacks bring the charge to 4. They are sent to a bot so that Bob's house is still
    // whole for the super attack.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Spin(alice, "attack")["actionData"]["type"], "attack");
        ASSERT_EQ(Post("/attack/change", {{"uid", "bot_1"}}, alice.idToken).status, 200);
        ASSERT_EQ(Post("/attack", {{"type", "house"}}, alice.idToken).status, 200);
    }
    json reply = Spin(alice, "attack");
    // The fifth charge fills the pet, and the same spin that fills it is already a super attack.
    EXPECT_EQ(reply["actionData"]["type"], "superAttack");
    EXPECT_EQ(reply["userData"]["attackPet"]["currentProgress"], 5);
    // The clock has not been moved, so the end lies ten minutes after the start time of 10:00.
    EXPECT_EQ(reply["userData"]["attackPet"]["superEndDate"], "2024-05-01T10:10:00.000Z");
    TargetFriend(alice, bob);
    auto hit = Post("/attack", {{"type", "house"}}, alice.idToken);
    EXPECT_EQ(hit.body["newBuildingState"]["progress"], 1);  // 4 - 3
    EXPECT_EQ(hit.body["claimedRewards"][0]["source"], "superAttack");
    // While super, every attack is a super attack; the mode ends after ten minutes.
    EXPECT_EQ(Spin(alice, "attack")["actionData"]["type"], "superAttack");
    // Moving to a covel clears the pending super attack from the spin above.
    Debug(alice, {{"functionName", "MoveToCovel"}, {"covelId", 1}});
    // Exactly the ten minutes of the super mode, so this also checks that the mode is over at its
    // end time itself.
    Advance(600);
    json after = Post("/user/refresh", {}, alice.idToken).body["userData"]["attackPet"];
    EXPECT_EQ(after["superEndDate"], "");
    EXPECT_EQ(after["currentProgress"], 1);  // the charge made during the super mode carries over
}

// A shield takes one bomb away and not the whole super attack, so the reply says blocked although
// the building is damaged.
TEST_F(SlotTest, AShieldStopsOneBombOfASuperAttack) {
    Session bob = Facebook("fb_1002");
    Session alice = Facebook("fb_1001");
    Debug(bob, {{"functionName", "CovelBuildToLastItem"}});
    Spin(bob, "defense");
    Debug(alice, {{"functionName", "SetPetSuper"}, {"pet", "attack"}, {"shouldReset", false}});
    ASSERT_EQ(Spin(alice, "attack")["actionData"]["type"], "superAttack");
    TargetFriend(alice, bob);
    auto hit = Post("/attack", {{"type", "house"}}, alice.idToken);
    ASSERT_EQ(hit.status, 200);
    EXPECT_TRUE(hit.body["isBlocked"].get<bool>());
    EXPECT_EQ(hit.body["blockType"], "shield");
    // Three bombs less one for the shield leave two, and the house falls from 4 to 2.
    EXPECT_EQ(hit.body["newBuildingState"]["progress"], 2);  // 4 - 2: the other two bombs hit
    EXPECT_EQ(PlayerState(bob.uid)["shields"], 0);
}

// Tries the kinds of target one after another on a single pending attack. Refused changes leave
// the attack usable, so the later calls still work.
TEST_F(SlotTest, TheAttackTargetCanBeChangedOnlyToAFriendARevengeEntryOrABot) {
    Session bob = Facebook("fb_1002");
    Session carol = Facebook("fb_1003");  // not Bob's friend
    Session alice = Facebook("fb_1001");
    ASSERT_EQ(Post("/build", {{"type", "house"}}, bob.idToken).status, 200);
    // Without a pending attack even a bot, otherwise a valid target, is refused.
    EXPECT_EQ(Post("/attack/change", {{"uid", "bot_2"}}, alice.idToken).ErrorCode(), 4103);
    json action = Spin(alice, "attack")["actionData"];
    std::string original = action["target"]["uid"];
    EXPECT_EQ(Post("/attack/change", {{"uid", "nobody"}}, alice.idToken).ErrorCode(), 4107);
    // A player's own uid gives the same error as an unknown one.
    EXPECT_EQ(Post("/attack/change", {{"uid", alice.uid}}, alice.idToken).ErrorCode(), 4107);
    auto toBot = Post("/attack/change", {{"uid", "bot_3"}}, alice.idToken);
    EXPECT_EQ(toBot.body["actionData"]["target"]["uid"], "bot_3");
    // "RANDOM" does not draw again; it returns to the target that the spin chose.
    EXPECT_EQ(Post("/attack/change", {{"uid", "RANDOM"}}, alice.idToken).body["actionData"]["target"]["uid"],
              original);
    // Friendship alone is not enough: the target must also have something built.
    EXPECT_EQ(Post("/attack/change", {{"uid", carol.uid}}, alice.idToken).status,
              400);  // friend, nothing built
    EXPECT_EQ(Post("/attack/change", {{"uid", bob.uid}}, alice.idToken).status, 200);
    // This attack leaves the report on Bob's side from which his revenge list is made.
    Post("/attack", {{"type", "house"}}, alice.idToken);

    // Bob may now take revenge on Alice although she is not a bot: she is in his revenge list.
    ASSERT_EQ(Post("/build", {{"type", "house"}}, alice.idToken).status, 200);
    json bobAction = Spin(bob, "attack")["actionData"];
    ASSERT_EQ(bobAction["revengeList"].size(), 1u);
    EXPECT_EQ(bobAction["revengeList"][0]["uid"], alice.uid);
    EXPECT_EQ(Post("/attack/change", {{"uid", alice.uid}}, bob.idToken).status, 200);
}

TEST_F(SlotTest, ALootTakesTheWheelShareOfTheStakeFromTheTarget) {
    Session s = Guest();
    // Fixes both random steps, the result type and the wheel segment, so the win can be worked out
    // exactly.
    ForceSpins({"loot"}, {3});  // the 0.5 segment, the largest
    json spin = Post("/spin", {{"multiplier", 2}}, s.idToken).body;
    const json& action = spin["actionData"];
    ASSERT_EQ(action["type"], "loot");
    std::string target = action["target"]["uid"];
    std::int64_t stake = action["lootAmount"];
    EXPECT_EQ(action["numberOfSpins"], 1);
    EXPECT_EQ(action["wheel"].size(), 6u);
    std::int64_t targetGold = PlayerState(target)["gold"];
    // The stake is a fifth of the target's gold, rounded down.
    EXPECT_EQ(stake, static_cast<std::int64_t>(std::floor(targetGold * 0.2)));
    auto loot = Post("/loot", {}, s.idToken);
    ASSERT_EQ(loot.status, 200) << loot.text;
    const json& result = loot.body["lootResultData"];
    // Rounds before doubling, in the same order as the server; the other way round could differ by
    // one for an odd stake.
    std::int64_t won = static_cast<std::int64_t>(std::floor(stake * 0.5)) * 2;
    EXPECT_EQ(result["lootResultIndex"], 3);
    EXPECT_TRUE(result["isPerfectLoot"].get<bool>());
    EXPECT_EQ(result["lootAmount"], won);
    EXPECT_EQ(result["numberOfSpins"], 0);
    EXPECT_FALSE(result["isBlocked"].get<bool>());
    EXPECT_EQ(loot.body["claimedRewards"][0]["source"], "loot");
    // Compared with the spin's reply, because the loot itself takes no further bet.
    EXPECT_EQ(Gold(loot.body), Gold(spin) + won);
    // Half the stake at bet 2 is about a fifth of the target's gold, so the cap at its balance
    // does not come into play.
    EXPECT_EQ(PlayerState(target)["gold"], targetGold - won);
    EXPECT_TRUE(loot.body["nextLootTarget"]["lootAmount"].get<std::int64_t>() > 0);
    EXPECT_EQ(Post("/loot", {}, s.idToken).ErrorCode(), 4103);
}

TEST_F(SlotTest, ASuperLootSpinsThreeTimes) {
    Session s = Guest();
    Debug(s, {{"functionName", "SetPetSuper"}, {"pet", "loot"}, {"shouldReset", false}});
    json action = Spin(s, "loot")["actionData"];
    ASSERT_EQ(action["type"], "superLoot");
    EXPECT_EQ(action["numberOfSpins"], 3);
    // Queues one wheel segment for each of the three spins and no result type, since the spin has
    // already been played.
    ForceSpins({}, {0, 1, 2});
    std::int64_t total = 0;
    // The number left counts down to 0 while the total adds up over the calls, and only the last
    // reply names a next target.
    for (int left : {2, 1, 0}) {
        auto loot = Post("/loot", {}, s.idToken);
        ASSERT_EQ(loot.status, 200);
        EXPECT_EQ(loot.body["lootResultData"]["numberOfSpins"], left);
        total += loot.body["lootResultData"]["lootAmount"].get<std::int64_t>();
        EXPECT_EQ(loot.body["lootResultData"]["totalLootAmount"], total);
        EXPECT_EQ(loot.body["claimedRewards"][0]["source"], "superLoot");
        EXPECT_EQ(loot.body.contains("nextLootTarget"), left == 0);
    }
    EXPECT_EQ(Post("/loot", {}, s.idToken).ErrorCode(), 4103);
}

// The raider is still paid when the target's pet blocks, but the target loses nothing and its
// report names the block.
TEST_F(SlotTest, ASuperDefenderBlocksALootAndKeepsItsGold) {
    Session bob = Guest();
    Session alice = Guest();
    Debug(bob, {{"functionName", "SetPetSuper"}, {"pet", "defense"}, {"shouldReset", false}});
    // Sets Bob as Alice's next loot target; a loot has no change endpoint to redirect it
    // afterwards.
    Test("/_test/target", {{"uid", alice.uid}, {"lootUid", bob.uid}});
    ForceSpins({"loot"}, {3});
    json action = Post("/spin", {{"multiplier", 1}}, alice.idToken).body["actionData"];
    ASSERT_EQ(action["target"]["uid"], bob.uid);
    std::int64_t stake = action["lootAmount"];
    auto loot = Post("/loot", {}, alice.idToken);
    ASSERT_EQ(loot.status, 200);
    EXPECT_TRUE(loot.body["lootResultData"]["isBlocked"].get<bool>());
    EXPECT_EQ(loot.body["claimedRewards"][0]["source"], "lootBlocked");
    // Half the stake from the 0.5 segment, then divided by 4 for the block: a stake of 2000 gives
    // 1000 and then 250.
    EXPECT_EQ(loot.body["lootResultData"]["lootAmount"], stake / 2 / 4);
    EXPECT_EQ(PlayerState(bob.uid)["gold"], 10000);
    EXPECT_EQ(Spin(bob, "none")["covelReportData"][0]["type"], "lootSuperBlocked");
}

// Plays the same twelve spins twice from a fresh world with the same seed and compares the types
// drawn.
TEST_F(SlotTest, TheSameSeedGivesTheSameSpins) {
    auto run = [&] {
        // The reset must come before the seed and the login, so that both runs start from the same
        // state and use the generator in the same order.
        Test("/_test/reset", json::object());
        Test("/_test/seed", {{"seed", 7}});
        Session s = Guest();
        std::vector<std::string> types;
        for (int i = 0; i < 12; ++i) {
            auto reply = Post("/spin", {{"multiplier", 1}}, s.idToken);
            types.push_back(reply.body["spinResult"]["type"]);
            if (reply.body.contains("actionData")) {
                Debug(s, {{"functionName", "MoveToCovel"}, {"covelId", 1}});  // clears the pending action
            }
        }
        return types;
    };
    auto first = run();
    EXPECT_EQ(first, run());
    // Guards against an empty success: a draw that gave the same type every time would also be
    // equal in both runs.
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 2u);
}

}  // namespace
}  // namespace Tovu::TestServer::Testing
