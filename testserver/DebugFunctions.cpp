/*
 * Changes a player's state, or the world's active challenge, on command so that tests reach rare
 * situations quickly. Run reads the function name from the body's data object, looks up the player
 * and then takes one branch of a long if chain, with BodyReader checking the arguments. Branches
 * write the Player fields directly and call World where other state hangs on them, such as
 * claimables, income or the spin refill. A branch that runs to the end gets the common ok reply;
 * DeleteUser returns its own.
 */
#include "testserver/DebugFunctions.h"

#include "testserver/ApiError.h"
#include "testserver/BodyReader.h"
#include "testserver/IsoTime.h"

#include <algorithm>

namespace Tovu::TestServer {

using nlohmann::json;

namespace {

// Brings the buildings to the configured maximum and clears their damage. Without all, the last
// one in the list stops one step short: with a maximum of 4 and three buildings they end at 4, 4
// and 3, so one more /build finishes the covel.
void BuildTo(World& world, Player& p, bool all) {
    int max = world.Config().maxProgress;
    for (std::size_t i = 0; i < p.buildings.size(); ++i) {
        bool last = i + 1 == p.buildings.size();
        p.buildings[i].progress = (all || !last) ? max : max - 1;
        p.buildings[i].damaged = false;
        p.buildings[i].attackerImageUrl.clear();
    }
}

// Accepts several spellings per pet and returns a reference into p, so changes reach the player.
// No return follows Fail, which must therefore leave by an exception.
Pet& PetByName(Player& p, const std::string& name, const BodyReader& reader) {
    if (name == "attack" || name == "attacker" || name == "attackPet") {
        return p.attacker;
    }
    if (name == "loot" || name == "looter" || name == "lootPet") {
        return p.looter;
    }
    if (name == "defense" || name == "defender" || name == "defensePet") {
        return p.defender;
    }
    reader.Fail("unknown pet " + name);
}

}  // namespace

json DebugFunctions::Run(World& world, const std::string& uid, const json& body) {
    BodyReader outer(body);
    const json& data = outer.Object("data");
    BodyReader r(data);
    std::string name = r.String("functionName", 64);
    Player* player = world.MutablePlayer(uid);
    if (player == nullptr) {
        throw ApiError::BadRequest(ErrorCode::UnknownId, "no player for this account; log in first");
    }
    Player& p = *player;
    const WorldConfig& c = world.Config();
    std::int64_t now = world.Now();

    if (name == "CovelBuildToLastItem" || name == "CovelBuildAll") {
        BuildTo(world, p, name == "CovelBuildAll");
    } else if (name == "GetSpins") {
        p.spins = static_cast<int>(r.Integer("spinsAmount", 0, 1000000000));
        if (auto next = r.OptionalInteger("nextFillTime", 0, INT64_MAX / 2)) {
            p.nextFillMs = *next;
        } else {
            p.nextFillMs = 0;
        }
        // Comes after both fields are set, so that the refill is judged by the new spin count and
        // fill time.
        world.StartRefillIfNeeded(p);
    } else if (name == "GetGold") {
        p.gold = r.Integer("goldAmount", 0, INT64_MAX / 1024);
    } else if (name == "GetFriendsRewards") {
        auto count = r.Integer("numOfRewards", 0, 100);
        for (std::int64_t i = 0; i < count; ++i) {
            p.friendsJoinedTotal += 1;
            // The step is looked up after the total has grown, so each added friend gets the
            // rewards of the step reached with that friend.
            int step = world.FriendStepIndex(p.friendsJoinedTotal);
            p.friendsJoined.push_back({"bot_" + std::to_string(i + 1), step,
                                       c.friendSteps[static_cast<std::size_t>(step)].rewards});
        }
    } else if (name == "SetSuperPetMaxProgress") {
        int max = static_cast<int>(r.Integer("maxProgress", 1, 1000));
        for (Pet* pet : {&p.attacker, &p.looter, &p.defender}) {
            pet->max = max;
            // Lowering the maximum pulls the progress down with it: 8 of 10 becomes 5 of 5, while
            // 3 stays 3.
            pet->current = std::min(pet->current, max);
        }
    } else if (name == "DeleteUser") {
        world.DeletePlayer(uid);
        // Returns at once, because p refers to the player just deleted.
        return {{"result", {{"ok", true}}}};
    } else if (name == "MoveToCovel") {
        auto id = r.Integer("covelId", 1, static_cast<std::int64_t>(c.covels.size()));
        int index = static_cast<int>(id) - 1;
        p.completedCovels.clear();
        // The covels before the chosen one count as completed: covelId 3 gives index 2 and lists
        // the covels at 0 and 1.
        for (int i = 0; i < index; ++i) {
            p.completedCovels.push_back(c.Covel(i).id);
        }
        int before = world.DailyIncome(p) > 0 ? 1 : 0;
        world.SetCovel(p, index);
        p.finishedAll = false;
        world.RecomputeIncome(p, before);
        // Drops any action still pending, so that it does not carry over to the new covel.
        p.pending = PendingAction{};
    } else if (name == "EditDailyGifts") {
        auto day = r.Integer("day", 0, static_cast<std::int64_t>(c.dailyGiftDays.size()) - 1);
        p.dailyGiftDay = static_cast<int>(day);
        p.dailyGiftNextMs = now;
    } else if (name == "ChangeSlotSegment") {
        p.slotSegment = r.String("slotSegment", 64);
    } else if (name == "SetPetSuper") {
        Pet& pet = PetByName(p, r.String("pet", 32), r);
        // When shouldReset is false or absent, the meter is filled instead and super mode runs for
        // the configured seconds, turned into milliseconds.
        if (r.OptionalBool("shouldReset").value_or(false)) {
            pet.current = 0;
            pet.excess = 0;
            pet.superEndMs = 0;
        } else {
            pet.current = pet.max;
            pet.superEndMs = now + c.superModeSeconds * 1000;
        }
    } else if (name == "SetUserCreateDate") {
        p.createMs = now - r.Integer("daysAgo", 0, 100000) * IsoTime::kDay;
    } else if (name == "SetUserPurchasesCount") {
        p.purchases = static_cast<int>(r.Integer("purchasesCount", 0, 1000000));
    } else if (name == "FinishTokenSequence") {
        std::fill(p.tokensCollected.begin(), p.tokensCollected.end(), true);
        // A token already held means the reward is waiting, so repeating the command adds no
        // second claimable.
        if (p.tokensClaim.empty()) {
            p.tokensClaim = world.AddClaimable(p, "tokensSequenceComplete", c.tokenRewards).token;
        }
    } else if (name == "ClearTokenSequence") {
        std::fill(p.tokensCollected.begin(), p.tokensCollected.end(), false);
        p.claimables.erase(std::remove_if(p.claimables.begin(), p.claimables.end(),
                                          [&](const Claimable& cl) { return cl.token == p.tokensClaim; }),
                           p.claimables.end());
        p.tokensClaim.clear();
    } else if (name == "ClearUserCards") {
        p.cards.clear();
        p.completedSets.clear();
        // Takes back the unclaimed set rewards too, or they could be claimed for cards the player
        // no longer has.
        for (const auto& [set, token] : p.setClaims) {
            (void)set;
            p.claimables.erase(std::remove_if(p.claimables.begin(), p.claimables.end(),
                                              [&](const Claimable& cl) { return cl.token == token; }),
                               p.claimables.end());
        }
        p.setClaims.clear();
    } else if (name == "CompleteCardSet") {
        auto number = r.Integer("setNumber", 1, static_cast<std::int64_t>(c.sets.size()));
        const SetInfo& set = c.sets[static_cast<std::size_t>(number - 1)];
        for (const auto& card : set.cards) {
            // Keeps copies already owned: a missing card starts at 0 and becomes 1, a count of 3
            // stays 3.
            p.cards[card.id] = std::max(1, p.cards[card.id]);
        }
        if (std::find(p.completedSets.begin(), p.completedSets.end(), set.id) == p.completedSets.end()) {
            p.completedSets.push_back(set.id);
            p.setClaims[set.id] = world.AddClaimable(p, "albumSetComplete", set.rewards).token;
        }
    } else if (name == "BonusLinkReset") {
        p.campaignsClaimed.clear();
    } else if (name == "GetFriendsGifts") {
        for (const auto& friendUid : world.Friends(p)) {
            p.giftsReceivedGold[friendUid] = now;
            p.giftsReceivedSpins[friendUid] = now;
        }
    } else if (name == "ClearPersonalOffers") {
        p.offers.clear();
    } else if (name == "AddSpecialOffer") {
        std::string bundleId = r.String("bundleId", 128);
        const OfferInfo* offer = nullptr;
        for (const auto& o : c.offers) {
            if (o.bundleId == bundleId || o.package.id == bundleId) {
                offer = &o;
            }
        }
        if (offer == nullptr) {
            r.Fail("no configured offer with that bundle id");
        }
        // Removes the same offer first, so adding it again renews its end time and limit instead
        // of listing it twice.
        p.offers.erase(std::remove_if(p.offers.begin(), p.offers.end(),
                                      [&](const PersonalOffer& o) { return o.id == offer->package.id; }),
                       p.offers.end());
        p.offers.push_back({offer->package.id,
                            offer->durationSeconds > 0 ? now + offer->durationSeconds * 1000 : 0,
                            offer->purchaseLimit});
    } else if (name == "ProgressToChallenge") {
        const auto& goals = c.challenge.goals;
        // The inner max keeps the range at 0 to 0 when no goals are configured; otherwise it would
        // end at -1.
        auto index = r.Integer("challengeIndex", 0,
                               std::max<std::int64_t>(0, static_cast<std::int64_t>(goals.size()) - 1));
        // Runs first so that the index and progress written below are what remains.
        world.SyncChallenge(p);
        p.challenge.index = static_cast<int>(index);
        p.challenge.progress =
            static_cast<int>(r.OptionalInteger("challengeProgress", 0, INT32_MAX).value_or(0));
        p.challenge.complete = false;
    } else if (name == "ChangeActiveChallenge") {
        // The active challenge belongs to the world, so this reaches beyond the calling player;
        // only the caller is synced here.
        WorldMeta& meta = world.MutableMeta();
        meta.challengeId = r.String("challengeId", 128);
        meta.challengeBundleId = r.OptionalString("bundleId", 128).value_or("");
        auto seconds =
            r.OptionalInteger("challengeDurationSeconds", 1, INT32_MAX).value_or(c.challenge.durationSeconds);
        meta.challengeStartMs = now;
        meta.challengeEndMs = now + seconds * 1000;
        world.SyncChallenge(p);
    } else if (name == "AddCovelStories") {
        auto count = r.Integer("numOfExternalUsers", 0, 20);
        auto forced = r.OptionalInteger("forcedCovelId", 1, static_cast<std::int64_t>(c.covels.size()));
        (void)forced;  // stories always show the player's own covel as it stands
        std::vector<const Player*> bots;
        for (const auto& [botUid, other] : world.Players()) {
            if (other.bot) {
                bots.push_back(&other);
            }
        }
        const char* types[] = {"attack", "loot", "attackBlocked", "superLoot"};
        // Bots and types are taken in turn. With 3 bots, i = 3 uses bot 0 again with superLoot and
        // the amount 4000; with no bots the loop ends at once.
        for (std::int64_t i = 0; i < count && !bots.empty(); ++i) {
            const Player& from = *bots[static_cast<std::size_t>(i) % bots.size()];
            std::string type = types[i % 4];
            // Matches "loot" and "superLoot" alike, whatever the case of the L.
            bool isLoot = type.find("oot") != std::string::npos;
            json info =
                isLoot ? json{{"amount", 1000 * (i + 1)}} : json{{"isBlocked", type == "attackBlocked"}};
            p.lastSeenMs = 0;  // stories made here are not real-time
            world.AddReport(p, from, type, isLoot ? 1000 * (i + 1) : 0, info, world.CovelSnapshot(p));
        }
        p.lastSeenMs = now;
    } else {
        r.Fail("unknown debug function " + name);
    }
    return {{"result", {{"ok", true}, {"functionName", name}}}};
}

}  // namespace Tovu::TestServer
