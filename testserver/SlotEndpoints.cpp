// "/spin", "/attack", "/attack/change" and "/loot".
#include "testserver/GameApi.h"
#include "testserver/Wire.h"

#include <algorithm>
#include <cmath>

namespace Tovu::TestServer {

using nlohmann::json;

namespace {

// Plays the slot's turn cycle: a spin takes its bet, draws a result type, and then either grants
// rewards at once or leaves an attack or loot pending on the player. While an action is pending,
// further spins are refused; Attack uses it up in one call, Loot in one or more, and AttackChange
// can redirect an attack first. The handlers meet only through the stored player state: the
// pending action and the next-target uids, which a finished action sets for a later spin. Random
// picks come from the world's generator unless a forced result is queued.
const std::vector<std::string> kSymbols = {"gold", "loot", "spins", "attack", "defense", "big_gold"};

// "none" and "challenge" are valid results but not reel symbols, so they are tested apart from
// kSymbols and a losing row of reels cannot show them.
bool KnownSpinType(const std::string& type) {
    return type == "none" || type == "challenge" ||
           std::find(kSymbols.begin(), kSymbols.end(), type) != kSymbols.end();
}

// The debug slot segments force one result type for a player.
std::string SegmentType(const std::string& segment) {
    // Built once, on the first call. A segment that is not listed gives an empty string, which
    // DrawType reads as "no override".
    static const std::map<std::string, std::string> segments = {
        {"test_attack_1", "attack"}, {"test_loot_1", "loot"},          {"test_defense_1", "defense"},
        {"test_spins_1", "spins"},   {"test_none_1", "none"},          {"test_big_gold_1", "big_gold"},
        {"test_gold_1", "gold"},     {"test_challenge_1", "challenge"}};
    auto it = segments.find(segment);
    return it == segments.end() ? std::string() : it->second;
}

// The first source that has an answer wins: the forced queue, then the player's debug segment,
// then the weighted draw. The result is not checked here; Spin turns an unknown type into "none".
std::string DrawType(World& world, const Player& player) {
    if (!world.ForcedSpins().empty()) {
        // Copied out before the pop, because pop_front destroys the element that front() refers
        // to.
        std::string forced = world.ForcedSpins().front();
        world.ForcedSpins().pop_front();
        return forced;
    }
    if (std::string segment = SegmentType(player.slotSegment); !segment.empty()) {
        return segment;
    }
    bool challenge = world.ChallengeRunning(player);
    std::vector<std::pair<std::string, int>> table;
    int total = 0;
    for (const auto& [type, weight] : world.Config().spinWeights) {
        // A type left out here is also left out of the total, so the others keep their relative
        // odds. Weights of zero or less must stay out, or the subtraction below would go wrong.
        if (weight > 0 && (type != "challenge" || challenge)) {
            table.emplace_back(type, weight);
            total += weight;
        }
    }
    // With nothing to draw from, the distribution below would get the invalid range 0 to -1.
    if (total == 0) {
        return "none";
    }
    std::uniform_int_distribution<int> pick(0, total - 1);
    int roll = pick(world.Rng());
    // Walks the table, taking off weights until the roll falls inside one. With weights 5, 3 and
    // 2, a roll of 6 is not below 5, becomes 1, and 1 < 3 picks the second type.
    for (const auto& [type, weight] : table) {
        if (roll < weight) {
            return type;
        }
        roll -= weight;
    }
    // The roll is below the total, so the loop has already returned; this only gives the function
    // a value on every path.
    return "none";
}

// A result other than "none" shows its own name three times, "challenge" included.
std::vector<std::string> Reels(World& world, const std::string& type) {
    if (type != "none") {
        return {type, type, type};
    }
    std::uniform_int_distribution<std::size_t> pick(0, kSymbols.size() - 1);
    std::vector<std::string> reels;
    // Three equal symbols would look like a win, so the whole row is drawn again. With six symbols
    // that happens for 6 of 216 rows, or 1 in 36. The braces fix the order of the three draws,
    // which keeps seeded runs repeatable.
    do {
        reels = {kSymbols[pick(world.Rng())], kSymbols[pick(world.Rng())], kSymbols[pick(world.Rng())]};
    } while (reels[0] == reels[1] && reels[1] == reels[2]);
    return reels;
}

// Keeps the base and multiplier beside their product: a base of 500 at multiplier 3 gives a
// quantity of 1500.
Reward Make(const std::string& type, std::int64_t base, int multiplier) {
    Reward r;
    r.type = type;
    r.baseQuantity = base;
    r.quantity = base * multiplier;
    r.multiplier = multiplier;
    return r;
}

// Collects up to five different uids from the player's reports, starting at the back of the list.
// The player's own uid and accounts that no longer exist are skipped. AttackChange later accepts
// these uids as targets.
std::vector<std::string> RevengeList(const World& world, const Player& player) {
    std::vector<std::string> out;
    for (auto it = player.reports.rbegin(); it != player.reports.rend() && out.size() < 5; ++it) {
        // The type is matched by substring, so blocked and super variants count too: "Attack"
        // finds "superAttack", and "oot" finds both "loot" and "superLoot".
        if (it->fromUid != player.uid && world.FindPlayer(it->fromUid) != nullptr &&
            std::find(out.begin(), out.end(), it->fromUid) == out.end() &&
            (it->type.find("attack") != std::string::npos || it->type.find("Attack") != std::string::npos ||
             it->type.find("oot") != std::string::npos)) {
            out.push_back(it->fromUid);
        }
    }
    return out;
}

json Spin(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    auto reader = req.Reader();
    std::int64_t multiplier = reader.Integer("multiplier", INT32_MIN, INT32_MAX);
    // The bet may not exceed the balance, so the deduction below cannot take it under zero: with 7
    // spins left, 8 is refused and 7 leaves 0.
    if (multiplier < 1 || multiplier > me.betMaxStep || multiplier > me.spins) {
        throw ApiError::BadRequest(ErrorCode::SpinsOrMultiplier, "multiplier not allowed");
    }
    // Tested before the bet is taken, so a refused spin costs nothing. It also keeps a new result
    // from overwriting the unfinished action.
    if (!me.pending.type.empty()) {
        throw ApiError::BadRequest(ErrorCode::NoPendingAction, "an attack or loot is pending");
    }
    int bet = static_cast<int>(multiplier);
    // The bet is paid before the draw, and a "spins" result adds to what remains: from 50, a bet
    // of 2 with a base of 5 gives 50 - 2 + 10 = 58.
    me.spins -= bet;
    // Must follow the deduction, so that the refill is judged on the reduced balance.
    world.StartRefillIfNeeded(me);
    EnsureTargets(world, me);

    std::string type = DrawType(world, me);
    // Forced spins and configured weights can carry any string; an unknown one is played as a
    // loss.
    if (!KnownSpinType(type)) {
        type = "none";
    }
    std::vector<std::string> reels = Reels(world, type);
    const WorldConfig& c = world.Config();
    std::vector<ClaimedReward> claimed;
    if (type == "gold" || type == "big_gold") {
        // Gold grows with the covel number, and Make applies the bet afterwards. With a base of
        // 100 and a factor of 5 on covel 1, "big_gold" at bet 3 pays 500 * 3 = 1500.
        std::int64_t base =
            c.spinGoldBase * world.CovelNumber(me) * (type == "big_gold" ? c.bigGoldFactor : 1);
        claimed = world.Grant(me, {Make("gold", base, bet)}, "spin");
    } else if (type == "spins") {
        claimed = world.Grant(me, {Make("spins", c.spinSpinsBase, bet)}, "spin");
    } else if (type == "defense") {
        std::vector<Reward> rewards;
        // At the shield maximum only the defense progress is granted. Neither reward grows with
        // the bet.
        if (me.shields < me.maxShields) {
            rewards.push_back(Make("shield", 1, 1));
        }
        rewards.push_back(Make("superDefenseProgress", 1, 1));
        claimed = world.Grant(me, rewards, "spin");
    } else if (type == "challenge") {
        world.AddChallengeProgress(me, "challenge");
    } else if (type == "attack" || type == "loot") {
        bool attack = type == "attack";
        // The pet is charged by the spin, not by the later attack or loot, and the result of that
        // charge decides whether this action is a super one.
        bool super = world.ChargePet(attack ? me.attacker : me.looter);
        std::string targetUid = attack ? me.nextAttackUid : me.nextLootUid;
        // The target chosen earlier may have been deleted since, so it is looked up again and
        // replaced if needed.
        if (targetUid.empty() || world.FindPlayer(targetUid) == nullptr) {
            targetUid = attack ? world.PickAttackTarget(me) : world.PickLootTarget(me);
        }
        PendingAction action;
        action.type = attack ? (super ? "superAttack" : "attack") : (super ? "superLoot" : "loot");
        action.targetUid = targetUid;
        // Kept apart from targetUid, which AttackChange overwrites, so that "RANDOM" can lead back
        // to the first target.
        action.originalTargetUid = targetUid;
        action.betMulti = bet;
        if (attack) {
            action.revenge = RevengeList(world, me);
        } else {
            // The stake is fixed now. The wheel spins of a super loot all use this value, even as
            // the target's gold shrinks between them.
            action.lootStake = world.LootStake(*world.FindPlayer(targetUid));
            action.spinsLeft = super ? c.superLootSpins : 1;
        }
        me.pending = action;
    }
    // Only a challenge result leaves lastValue standing; the others, "none", attack and loot
    // included, reset it before the challenge state is written into the reply.
    if (type != "challenge") {
        me.challenge.lastValue = 0;
    }

    json reply = {{"spinResult", {{"type", type}, {"reels", reels}}},
                  {"claimedRewards", Wire::ClaimedRewards(world, claimed)},
                  {"userData", Wire::UserData(world, me)}};
    json action = Wire::Action(world, me);
    // A null value means there is nothing to show, and the key is then left out rather than sent
    // as null.
    if (!action.is_null()) {
        reply["actionData"] = action;
    }
    reply["covelReportData"] = Wire::Reports(world, me);
    reply["covelStoryData"] = Wire::Stories(world, me);
    json challenge = Wire::ChallengeState(world, me);
    if (!challenge.is_null()) {
        reply["challengesStateData"] = challenge;
    }
    reply["claimableRewards"] = Wire::ClaimableRewards(world, me);
    // Must come after the reports were written into the reply: they go out as unread this time and
    // as read in the next one.
    Wire::MarkReportsRead(me);
    return reply;
}

// An empty pending type matches neither this nor IsLoot, so both also serve as the test for
// "nothing pending".
bool IsAttack(const PendingAction& a) {
    return a.type == "attack" || a.type == "superAttack";
}
bool IsLoot(const PendingAction& a) {
    return a.type == "loot" || a.type == "superLoot";
}

// Resolves the pending attack against one building of the target, pays the attacker, reports to
// the target and clears the action. A refused building leaves the action pending, so the player
// can choose again.
json Attack(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    if (!IsAttack(me.pending)) {
        throw ApiError::BadRequest(ErrorCode::NoPendingAction, "no pending attack");
    }
    std::string buildingType = req.Reader().String("type", 128);
    Player* target = world.MutablePlayer(me.pending.targetUid);
    if (target == nullptr) {
        // The target's account was deleted meanwhile: another one takes its place.
        me.pending.targetUid = world.PickAttackTarget(me);
        target = world.MutablePlayer(me.pending.targetUid);
    }
    auto building = std::find_if(target->buildings.begin(), target->buildings.end(),
                                 [&](const Building& b) { return b.type == buildingType; });
    // A building with no progress has nothing to destroy and is refused like an unknown one,
    // before shields, gold or reports are touched.
    if (building == target->buildings.end() || building->progress <= 0) {
        throw ApiError::BadRequest(ErrorCode::Building, "not an attackable building of the target");
    }
    const WorldConfig& c = world.Config();
    bool super = me.pending.type == "superAttack";
    // Copied into JSON before the hit, because the iterator refers to the live building and would
    // show the new values later.
    json snapshotBefore = {{"type", building->type},
                           {"progress", building->progress},
                           {"isDamaged", building->damaged},
                           {"attackerUrl", building->attackerImageUrl}};
    bool blocked = false;
    std::string blockType;
    int bombs = super ? 3 : 1;
    // Super defense is tested before shields, so it stops all bombs without using up a shield.
    if (world.PetIsSuper(target->defender)) {
        blocked = true;
        blockType = "superDefense";
        bombs = 0;
    } else if (target->shields > 0) {
        target->shields -= 1;
        blocked = true;
        blockType = "shield";
        bombs -= 1;  // the shield stops one bomb; a super attack's other bombs still hit
    }
    if (bombs > 0) {
        // Progress stops at 0: three bombs on a building at 1 leave 0. The damage mark and the
        // attacker's picture are set only if progress really fell.
        int before = building->progress;
        building->progress = std::max(0, building->progress - bombs);
        if (building->progress < before) {
            building->damaged = true;
            building->attackerImageUrl = me.profileImageUrl;
        }
    }
    std::size_t index = static_cast<std::size_t>(building - target->buildings.begin());
    // With a base of 5000 on covel 1 and a bet of 2 this is 10000; a block with a divisor of 4
    // leaves 2500. A super attack that loses one bomb to a shield counts as blocked too.
    std::int64_t gold = c.attackGoldBase * world.CovelNumber(me) * me.pending.betMulti;
    if (blocked) {
        gold /= c.blockedDivisor;
    }
    // Filled in by hand instead of with Make, because after a block the quantity is no longer base
    // times multiplier.
    Reward reward;
    reward.type = "gold";
    reward.baseQuantity = c.attackGoldBase * world.CovelNumber(me);
    reward.quantity = gold;
    reward.multiplier = me.pending.betMulti;
    auto claimed = world.Grant(me, {reward}, super ? "superAttack" : "attack");

    // The kind of block decides first, then super or plain. A shield gives "attackBlocked" for
    // both kinds of attack.
    std::string storyType = blockType == "superDefense"
                                ? (super ? "superAttackSuperBlocked" : "attackSuperBlocked")
                            : blockType == "shield" ? "attackBlocked"
                            : super                 ? "superAttack"
                                                    : "attack";
    json snapshotAfter = {{"type", building->type},
                          {"progress", building->progress},
                          {"isDamaged", building->damaged},
                          {"attackerUrl", building->attackerImageUrl}};
    world.AddReport(*target, me, storyType, 0,
                    {{"buildingStateBefore", snapshotBefore},
                     {"buildingStateAfter", snapshotAfter},
                     {"isBlocked", blocked}},
                    world.CovelSnapshot(*target));
    world.AddChallengeProgress(me, "attack");
    // The uid is saved first because the reset erases it, and the pick of the next target needs
    // it.
    std::string previous = me.pending.targetUid;
    me.pending = PendingAction{};
    me.nextAttackUid = world.PickAttackTarget(me, previous);

    json reply = {{"newBuildingState", Wire::BuildingData(world, *target, index)},
                  {"isBlocked", blocked},
                  {"blockType", blockType},
                  {"claimedRewards", Wire::ClaimedRewards(world, claimed)},
                  {"userData", Wire::UserData(world, me)}};
    json next = Wire::TargetData(world, me.nextAttackUid);
    if (!next.is_null()) {
        reply["nextAttackTarget"] = next;
    }
    json challenge = Wire::ChallengeState(world, me);
    if (!challenge.is_null()) {
        reply["challengesStateData"] = challenge;
    }
    reply["claimableRewards"] = Wire::ClaimableRewards(world, me);
    return reply;
}

// Points a pending attack at another player. Bots, friends, entries of the revenge list and the
// original target are allowed; the bet and the plain or super type stay as the spin set them.
json AttackChange(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    if (!IsAttack(me.pending)) {
        throw ApiError::BadRequest(ErrorCode::NoPendingAction, "no pending attack");
    }
    std::string uid = req.Reader().String("uid", 256);
    if (uid == "RANDOM") {
        uid = me.pending.originalTargetUid;
    }
    // The player's own uid is turned into null, so it is refused in the same way as an unknown
    // one.
    Player* target = uid == me.uid ? nullptr : world.MutablePlayer(uid);
    bool allowed =
        target != nullptr &&
        (target->bot || world.IsFriend(me, uid) || uid == me.pending.originalTargetUid ||
         std::find(me.pending.revenge.begin(), me.pending.revenge.end(), uid) != me.pending.revenge.end());
    if (!allowed) {
        throw ApiError::BadRequest(ErrorCode::UnknownId, "not a friend, revenge entry or bot");
    }
    // A bot is refreshed before the check below, so that the check sees its new state.
    if (target->bot) {
        world.RefreshBot(*target);
    }
    if (!world.CanBeAttacked(*target)) {
        throw ApiError::BadRequest(ErrorCode::Building, "that player has nothing to attack");
    }
    me.pending.targetUid = uid;
    return {{"userData", Wire::UserData(world, me)}, {"actionData", Wire::Action(world, me)}};
}

// Plays one wheel spin of the pending loot. A super loot stays pending until its spins are used
// up, so the client calls this once for each of them.
json Loot(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    if (!IsLoot(me.pending)) {
        throw ApiError::BadRequest(ErrorCode::NoPendingAction, "no pending loot");
    }
    Player* target = world.MutablePlayer(me.pending.targetUid);
    if (target == nullptr) {
        me.pending.targetUid = world.PickLootTarget(me);
        target = world.MutablePlayer(me.pending.targetUid);
    }
    const WorldConfig& c = world.Config();
    const auto& wheel = c.lootWheel;
    int index;
    if (!world.ForcedLootIndices().empty()) {
        // A forced index outside the wheel is moved to the nearest end: on six segments, 9 plays 5
        // and -1 plays 0. Both branches need a wheel with at least one segment.
        index = std::clamp(world.ForcedLootIndices().front(), 0, static_cast<int>(wheel.size()) - 1);
        world.ForcedLootIndices().pop_front();
    } else {
        std::uniform_int_distribution<int> pick(0, static_cast<int>(wheel.size()) - 1);
        index = pick(world.Rng());
    }
    bool super = me.pending.type == "superLoot";
    // Compared by value, not by position, so several segments that share the top value all count
    // as perfect.
    bool perfect = wheel[static_cast<std::size_t>(index)] >= *std::max_element(wheel.begin(), wheel.end());
    bool blocked = world.PetIsSuper(target->defender);
    // Rounded down before the bet is applied: a stake of 2001 on a 0.5 segment at bet 2 gives 1000
    // * 2 = 2000, not 2001.
    std::int64_t won = static_cast<std::int64_t>(std::floor(static_cast<double>(me.pending.lootStake) *
                                                            wheel[static_cast<std::size_t>(index)])) *
                       me.pending.betMulti;
    std::string source = super ? "superLoot" : "loot";
    if (blocked) {
        // The target keeps its gold; the raider gets a consolation from the house.
        won /= c.blockedDivisor;
        source = super ? "superLootBlocked" : "lootBlocked";
    } else {
        // The target may hold less than the win, for instance after earlier spins of the same
        // super loot, so the win is cut to what is there.
        won = std::min(won, target->gold);
        target->gold -= won;
    }
    Reward reward;
    reward.type = "gold";
    // Worked back from the final win, since the cap or a block may have changed it. The division
    // drops the remainder: 701 at bet 2 gives a base of 350.
    reward.baseQuantity = me.pending.betMulti > 0 ? won / me.pending.betMulti : won;
    reward.quantity = won;
    reward.multiplier = me.pending.betMulti;
    auto claimed = world.Grant(me, {reward}, source);
    std::string storyType =
        blocked ? (super ? "superLootSuperBlocked" : "lootSuperBlocked") : (super ? "superLoot" : "loot");
    // A blocked loot is reported with amount 0, because the raider's consolation did not come from
    // the target.
    world.AddReport(*target, me, storyType, blocked ? 0 : won, {{"amount", blocked ? 0 : won}},
                    world.CovelSnapshot(*target));
    world.AddChallengeProgress(me, "loot");

    me.pending.spinsLeft -= 1;
    me.pending.totalLoot += won;
    // Filled before the reset below, which would wipe the running total and the number of spins
    // left.
    json result = {{"isPerfectLoot", perfect},
                   {"lootResultIndex", index},
                   {"numberOfSpins", std::max(0, me.pending.spinsLeft)},
                   {"lootAmount", won},
                   {"totalLootAmount", me.pending.totalLoot},
                   {"isBlocked", blocked}};
    bool finished = me.pending.spinsLeft <= 0;
    if (finished) {
        std::string previous = me.pending.targetUid;
        me.pending = PendingAction{};
        me.nextLootUid = world.PickLootTarget(me, previous);
    }
    json reply = {{"lootResultData", result},
                  {"claimedRewards", Wire::ClaimedRewards(world, claimed)},
                  {"userData", Wire::UserData(world, me)}};
    // The next target is sent only with the last wheel spin; until then the current one stays in
    // play.
    if (finished) {
        json next = Wire::NextLootTarget(world, me);
        if (!next.is_null()) {
            reply["nextLootTarget"] = next;
        }
    }
    json challenge = Wire::ChallengeState(world, me);
    if (!challenge.is_null()) {
        reply["challengesStateData"] = challenge;
    }
    reply["claimableRewards"] = Wire::ClaimableRewards(world, me);
    return reply;
}

}  // namespace

// The handlers have internal linkage, so this function is how the rest of the server reaches them.
void AddSlotEndpoints(GameRoutes& routes) {
    routes.Add("/spin", Spin);
    routes.Add("/attack", Attack);
    routes.Add("/attack/change", AttackChange);
    routes.Add("/loot", Loot);
}

}  // namespace Tovu::TestServer
