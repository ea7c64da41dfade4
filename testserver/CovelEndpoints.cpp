// "/build" and "/claim/dailyIncome".
#include "testserver/GameApi.h"
#include "testserver/Wire.h"

#include <algorithm>

namespace Tovu::TestServer {

using nlohmann::json;

namespace {

// Pays for one step of a building or for its repair, then checks whether that finished the covel
// and, if so, opens the claims and moves the player on. All refusals come before the first change,
// so a failed request costs nothing.
json Build(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    std::string type = req.Reader().String("type", 128);
    auto building = std::find_if(me.buildings.begin(), me.buildings.end(),
                                 [&](const Building& b) { return b.type == type; });
    const WorldConfig& c = world.Config();
    // A damaged building is accepted even at maxProgress, since it still has to be repaired.
    if (building == me.buildings.end() || (building->progress >= c.maxProgress && !building->damaged)) {
        throw ApiError::BadRequest(ErrorCode::Building, "not a building of the covel, or complete");
    }
    std::size_t index = static_cast<std::size_t>(building - me.buildings.begin());
    std::int64_t upgrade = world.UpgradeCost(me, index);
    // A repair costs half an upgrade, rounded down: 75 becomes 37.
    std::int64_t cost = building->damaged ? upgrade / 2 : upgrade;
    if (me.gold < cost) {
        throw ApiError::BadRequest(ErrorCode::Gold, "not enough gold");
    }
    me.gold -= cost;
    // Must be read before damaged is cleared two lines below, or a repair would be recorded as a
    // build.
    std::string source = building->damaged ? "fix" : "build";
    // A repair also adds a step: a damaged building at 2 goes to 3, and one already at the maximum
    // stays there.
    building->progress = std::min(c.maxProgress, building->progress + 1);
    building->damaged = false;
    building->attackerImageUrl.clear();
    Reward xp;
    xp.type = "xp";
    // With xpPerBuild at 10 and a covel number of 3 this gives 30.
    xp.baseQuantity = xp.quantity = c.xpPerBuild * world.CovelNumber(me);
    auto claimed = world.Grant(me, {xp}, source);
    // Taken before the possible move to the next covel, after which index might no longer stand
    // for the building just paid for.
    json newState = Wire::BuildingData(world, me, index);

    // Damage anywhere holds the covel back, so repairing the last damaged building can complete it
    // as well as building can. The list is not empty here, since a building was found in it.
    bool complete = std::all_of(me.buildings.begin(), me.buildings.end(),
                                [&](const Building& b) { return b.progress >= c.maxProgress && !b.damaged; });
    bool moved = false;
    if (complete) {
        const CovelInfo& covel = c.Covel(me.covelIndex);
        // The income is noted before the covel joins completedCovels, because RecomputeIncome
        // below needs the earlier value.
        int incomeBefore = world.DailyIncome(me);
        if (std::find(me.completedCovels.begin(), me.completedCovels.end(), covel.id) ==
            me.completedCovels.end()) {
            me.completedCovels.push_back(covel.id);
        }
        // These rewards are not granted here; they wait among the claimable ones that the reply
        // lists.
        world.AddClaimable(me, "covelComplete", c.covelComplete);
        if (covel.isSuper) {
            world.AddClaimable(me, "superCovelComplete", c.superCovelComplete);
        }
        world.RecomputeIncome(me, incomeBefore);
        // With three covels, index 1 moves on to 2, while index 2 is the last: the player stays
        // there and is marked as finished.
        if (me.covelIndex + 1 < static_cast<int>(c.covels.size())) {
            world.SetCovel(me, me.covelIndex + 1);
            moved = true;
        } else {
            me.finishedAll = true;
        }
    }
    json reply = {{"shouldMoveToNextCovel", moved},
                  {"userData", Wire::UserData(world, me)},
                  {"newBuildingState", newState},
                  {"claimedRewards", Wire::ClaimedRewards(world, claimed)},
                  {"covelReportData", Wire::Reports(world, me)},
                  {"covelStoryData", Wire::Stories(world, me)},
                  {"claimableRewards", Wire::ClaimableRewards(world, me)},
                  {"covelMapData", Wire::CovelMap(world, me)},
                  {"dailyIncome", Wire::DailyIncome(world, me)}};
    if (complete) {
        // A new covel may open album sets and change what the store offers.
        reply["storeData"] = Wire::Store(world);
        reply["specialOffers"] = Wire::SpecialOffers(world, me);
        reply["albumData"] = Wire::Album(world, me);
        reply["tokensData"] = Wire::Tokens(world, me);
        reply["packsData"] = Wire::Packs(world, me);
    }
    // Comes after the reply is built, so the reports go out in the state they had before being
    // marked as read.
    Wire::MarkReportsRead(me);
    return reply;
}

json CollectDailyIncome(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    int income = world.DailyIncome(me);
    // Collecting is allowed from the exact millisecond of incomeNextMs on. An income of 0 is
    // refused too, which leaves the period as it was.
    if (income <= 0 || world.Now() < me.incomeNextMs) {
        throw ApiError::BadRequest(ErrorCode::NotCollectableYet, "no income to collect yet");
    }
    Reward gold;
    gold.type = "gold";
    gold.baseQuantity = gold.quantity = income;
    auto claimed = world.Grant(me, {gold}, "dailyIncome");
    // The next period starts at the time of collection, not when the income fell due, so waiting
    // does not pile up payments. With a period of 3600 seconds, income due at 1000000 and
    // collected at 1500000 is next due at 5100000.
    me.incomeStartMs = world.Now();
    me.incomeNextMs = me.incomeStartMs + world.Config().incomePeriodSeconds * 1000;
    return {{"claimedRewards", Wire::ClaimedRewards(world, claimed)},
            {"dailyIncome", Wire::DailyIncome(world, me)},
            {"userData", Wire::UserData(world, me)}};
}

}  // namespace

void AddCovelEndpoints(GameRoutes& routes) {
    routes.Add("/build", Build);
    routes.Add("/claim/dailyIncome", CollectDailyIncome);
}

}  // namespace Tovu::TestServer
