/*
 * Turns the world, player and configuration records into the JSON that the game client reads.
 * Small builders for rewards, buildings, users and dates feed the larger ones, so changing the
 * shape of one changes several replies. Apart from MarkReportsRead the functions only read their
 * input, so a handler should finish its changes before calling them. Something absent shows up as
 * null, as a left-out member or as an empty list, depending on the function, and callers test for
 * null before they add such a part. Image addresses are resolved to full URLs here, on the way
 * out.
 */
#include "testserver/Wire.h"

#include "testserver/IsoTime.h"

#include <algorithm>
#include <climits>

namespace Tovu::TestServer {

using nlohmann::json;

namespace {
// Keeps a 64-bit value within 32 bits without wrapping: 3,000,000,000 becomes 2,147,483,647 and
// not a negative number.
int ClampInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}
}  // namespace

// Takes Unix time in milliseconds. The other builders format their dates through this one
// function, so they share one format.
std::string Wire::Date(std::int64_t unixMs) {
    return IsoTime::Format(unixMs);
}

json Wire::RewardItem(const World&, const Reward& r) {
    json item = {{"type", r.type},
                 {"baseQuantity", r.baseQuantity},
                 {"quantity", r.quantity},
                 {"multiplier", r.multiplier}};
    // The four members above go out for any type. Types not named here, such as gold, get nothing
    // more.
    if (r.type == "card") {
        item["id"] = r.cardId;
        item["rarity"] = r.rarity;
    } else if (r.type == "token") {
        item["tokenId"] = r.tokenId;
        item["isNew"] = r.isNew;
        item["tokenIndex"] = r.tokenIndex;
    } else if (r.type == "cardPack") {
        item["packType"] = r.packType;
    }
    return item;
}

json Wire::RewardItems(const World& world, const std::vector<Reward>& rewards) {
    // Starts as an array because a default json value is null; an empty list must reach the client
    // as [].
    json list = json::array();
    for (const auto& r : rewards) {
        list.push_back(RewardItem(world, r));
    }
    return list;
}

json Wire::ClaimedRewards(const World& world, const std::vector<ClaimedReward>& claimed) {
    json list = json::array();
    for (const auto& c : claimed) {
        // The source is repeated for each reward, since one claim can pay several: the welcome
        // bonus gives two entries with the same source.
        list.push_back({{"reward", RewardItem(world, c.reward)}, {"source", c.source}});
    }
    return list;
}

json Wire::ClaimableRewards(const World& world, const Player& player) {
    json list = json::array();
    for (const auto& c : player.claimables) {
        // The claimToken sent here is what the client hands back to /rewards/claim to collect
        // these rewards.
        list.push_back(
            {{"claimToken", c.token}, {"rewards", RewardItems(world, c.rewards)}, {"source", c.source}});
    }
    return list;
}

json Wire::BuildingData(const World& world, const Player& player, std::size_t index) {
    // at throws std::out_of_range for an index outside the player's buildings.
    const Building& b = player.buildings.at(index);
    std::int64_t cost = world.UpgradeCost(player, index);
    // Repair costs half of the next upgrade, rounded down: an upgrade cost of 1,001 gives a
    // fixCost of 500.
    return {{"upgradeCost", cost},
            {"maxProgress", world.Config().maxProgress},
            {"progress", b.progress},
            {"isDamaged", b.damaged},
            {"type", b.type},
            {"fixCost", cost / 2},
            {"attackerImageUrl", world.ResolveUrl(b.attackerImageUrl)}};
}

json Wire::CovelData(const World& world, const Player& player) {
    json buildings = json::array();
    // Goes by index because UpgradeCost needs it; the list keeps the player's building order.
    for (std::size_t i = 0; i < player.buildings.size(); ++i) {
        buildings.push_back(BuildingData(world, player, i));
    }
    return {{"id", world.Config().Covel(player.covelIndex).id}, {"buildingsState", buildings}};
}

json Wire::PetProgress(const Pet& pet) {
    // A superEndMs of 0 means there is no super period. The member is then an empty string, not a
    // date in 1970, and is not left out.
    return {{"currentProgress", pet.current},
            {"maxProgress", pet.max},
            {"nextMaxProgress", pet.max},
            {"superEndDate", pet.superEndMs != 0 ? Date(pet.superEndMs) : std::string()},
            {"excessProgress", pet.excess}};
}

json Wire::UserData(const World& world, const Player& p) {
    json spin = {{"balance", p.spins},
                 {"maxBalance", p.maxSpins},
                 {"nextFillAmount", p.fillAmount},
                 {"fillInterval", p.fillIntervalSec}};
    // A time of 0 means no refill is due, so nextFillTime is left out.
    if (p.nextFillMs != 0) {
        spin["nextFillTime"] = Date(p.nextFillMs);
    }
    json user;
    user["uid"] = p.uid;
    // Empty personal details are left out, so the client has to cope with email, firstName and
    // lastName being absent.
    if (!p.email.empty()) {
        user["email"] = p.email;
    }
    if (!p.firstName.empty()) {
        user["firstName"] = p.firstName;
    }
    if (!p.lastName.empty()) {
        user["lastName"] = p.lastName;
    }
    user["profileImageUrl"] = world.ResolveUrl(p.profileImageUrl);
    user["displayName"] = p.displayName;
    user["currencies"] = {{"gold", {{"balance", p.gold}}}, {"spin", spin}};
    // Experience is held in 64 bits but sent within the 32-bit range.
    user["experience"] = {{"amount", ClampInt(p.xp)}};
    user["shield"] = {{"amount", p.shields}, {"maxAmount", p.maxShields}};
    json loot = NextLootTarget(world, p);
    // Without a valid loot target the member is missing, not null.
    if (!loot.is_null()) {
        user["nextLootTarget"] = loot;
    }
    user["covel"] = CovelData(world, p);
    user["hasFinishedAllCovels"] = p.finishedAll;
    user["attackPet"] = PetProgress(p.attacker);
    user["lootPet"] = PetProgress(p.looter);
    user["defensePet"] = PetProgress(p.defender);
    user["betMaxStep"] = p.betMaxStep;
    user["inviteToken"] = p.inviteToken;
    user["sessionsCountLifetime"] = p.sessions;
    // Sent as a plain number of milliseconds, unlike the formatted dates elsewhere in these
    // replies.
    user["createDate"] = p.createMs;
    user["purchasesCountLifetime"] = p.purchases;
    return user;
}

json Wire::SpinData(const Player& p) {
    // Holds the same values as the spin part of UserData, but calls them amount and maxAmount
    // where that one says balance and maxBalance. A change to one usually belongs in the other as
    // well.
    json spin = {{"amount", p.spins},
                 {"maxAmount", p.maxSpins},
                 {"nextFillAmount", p.fillAmount},
                 {"fillInterval", p.fillIntervalSec}};
    if (p.nextFillMs != 0) {
        spin["nextFillTime"] = Date(p.nextFillMs);
    }
    return spin;
}

json Wire::TargetData(const World& world, const std::string& uid) {
    const Player* target = uid.empty() ? nullptr : world.FindPlayer(uid);
    // An empty uid and an unknown player both give JSON null, which callers test with is_null.
    if (target == nullptr) {
        return nullptr;
    }
    return {{"covel", {{"id", world.Config().Covel(target->covelIndex).id}}},
            {"displayName", target->displayName},
            {"profileImageUrl", world.ResolveUrl(target->profileImageUrl)}};
}

json Wire::NextLootTarget(const World& world, const Player& player) {
    json target = TargetData(world, player.nextLootUid);
    if (!target.is_null()) {
        // The second lookup can be dereferenced because TargetData returns something other than
        // null only for a player it found.
        target["lootAmount"] = world.LootStake(*world.FindPlayer(player.nextLootUid));
    }
    return target;
}

json Wire::Target(const World& world, const Player& target) {
    // Either defense is enough for isAttackProtected: a player with 0 shields and an active super
    // defender still counts as protected.
    return {{"uid", target.uid},
            {"profileImageUrl", world.ResolveUrl(target.profileImageUrl)},
            {"displayName", target.displayName},
            {"covel", CovelData(world, target)},
            {"isAttackProtected", target.shields > 0 || world.PetIsSuper(target.defender)}};
}

json Wire::ExternalUser(const World& world, const Player& player) {
    // The short form of a player for friend lists, leaderboards and revenge lists, without covel
    // or shields.
    return {{"uid", player.uid},
            {"profileImageUrl", world.ResolveUrl(player.profileImageUrl)},
            {"displayName", player.displayName},
            {"experience", ClampInt(player.xp)}};
}

json Wire::Action(const World& world, const Player& player) {
    const PendingAction& a = player.pending;
    const Player* target = world.FindPlayer(a.targetUid);
    // An empty type means nothing is pending. An action whose target cannot be found is reported
    // as null as well.
    if (a.type.empty() || target == nullptr) {
        return nullptr;
    }
    json action = {{"type", a.type}, {"target", Target(world, *target)}, {"betMulti", a.betMulti}};
    // The reply has two shapes: attacks carry a revenge list and a random target, and any other
    // type carries the loot wheel fields.
    if (a.type == "attack" || a.type == "superAttack") {
        json revenge = json::array();
        for (const auto& uid : a.revenge) {
            // Players who cannot be found are skipped, so the list may be shorter than the stored
            // one.
            if (const Player* other = world.FindPlayer(uid); other != nullptr) {
                revenge.push_back(ExternalUser(world, *other));
            }
        }
        action["revengeList"] = revenge;
        const Player* original = world.FindPlayer(a.originalTargetUid);
        // Shows the picture and name of the original target, or of the current one if the original
        // is not found. The uid is replaced by "RANDOM", so the client must not treat it as a
        // player's id.
        json random = ExternalUser(world, original != nullptr ? *original : *target);
        random["uid"] = "RANDOM";
        action["randomTarget"] = random;
    } else {
        action["lootAmount"] = a.lootStake;
        action["wheel"] = world.Config().lootWheel;
        action["numberOfSpins"] = a.spinsLeft;
        action["lootSum"] = a.totalLoot;
    }
    return action;
}

json Wire::CovelMap(const World& world, const Player& player) {
    json covels = json::array();
    for (const auto& covel : world.Config().covels) {
        // Each configured covel is listed, finished or not, and is matched with the player's
        // finished ones by id.
        bool completed = std::find(player.completedCovels.begin(), player.completedCovels.end(), covel.id) !=
                         player.completedCovels.end();
        covels.push_back({{"id", covel.id},
                          {"isCompleted", completed},
                          {"income", covel.income},
                          {"version", covel.version},
                          {"bundleId", covel.bundleId},
                          {"isSuper", covel.isSuper}});
    }
    return {{"covels", covels}};
}

json Wire::DailyIncome(const World& world, const Player& player) {
    int income = world.DailyIncome(player);
    // The stored times are used only while there is an income; otherwise both are replaced below.
    std::int64_t start = player.incomeStartMs;
    std::int64_t next = player.incomeNextMs;
    if (income <= 0) {
        // Nothing earns yet: show a period that starts now, so no countdown is already over.
        start = world.Now();
        next = start + world.Config().incomePeriodSeconds * 1000;
    }
    return {{"income", income},
            {"multiplier", world.Config().incomeMultiplier},
            {"nextCollectTime", Date(next)},
            {"startCountdownTime", Date(start)}};
}

json Wire::Friends(const World& world, const Player& player) {
    json list = json::array();
    for (const auto& uid : world.Friends(player)) {
        // The dereference relies on world.Friends returning only uids that FindPlayer knows.
        list.push_back(ExternalUser(world, *world.FindPlayer(uid)));
    }
    return list;
}

json Wire::Leaderboards(const World& world, const Player& player) {
    // Holds pointers into world.Players(), which is valid here because nothing in this function
    // changes the world.
    std::vector<const Player*> all;
    std::vector<const Player*> circle;
    auto friends = world.Friends(player);
    for (const auto& [uid, p] : world.Players()) {
        all.push_back(&p);
        // The smaller list, sent as "country", is made of the player, the player's friends and the
        // bots; no country is looked at.
        if (uid == player.uid || std::find(friends.begin(), friends.end(), uid) != friends.end() || p.bot) {
            circle.push_back(&p);
        }
    }
    // Takes its list by value so that sorting works on a copy. The stable sort keeps players with
    // equal experience in the order of Players().
    auto top = [&](std::vector<const Player*> players) {
        std::stable_sort(players.begin(), players.end(),
                         [](const Player* a, const Player* b) { return a->xp > b->xp; });
        json list = json::array();
        // Stops after 20 entries, so with 25 players the last five are missing, and the asking
        // player may be one of them.
        for (std::size_t i = 0; i < players.size() && i < 20; ++i) {
            list.push_back(ExternalUser(world, *players[i]));
        }
        return list;
    };
    return {{"global", top(all)}, {"country", top(circle)}};
}

json Wire::UserGifts(const World& world, const Player& p) {
    // Makes an object keyed by uid, not a list, and starts from json::object so that an empty map
    // is sent as {}.
    auto container = [](const std::map<std::string, std::int64_t>& entries) {
        json out = json::object();
        for (const auto& [uid, date] : entries) {
            out[uid] = {{"uid", uid}, {"nextPossibleGiftDate", Date(date)}};
        }
        return out;
    };
    const auto& c = world.Config();
    // Sent and received gifts are tracked apart, and spins apart from gold, which makes four maps.
    // Cooldowns and amounts come from the configuration and are the same for every player.
    return {
        {"sent", {{"spins", container(p.giftsSentSpins)}, {"gold", container(p.giftsSentGold)}}},
        {"received", {{"spins", container(p.giftsReceivedSpins)}, {"gold", container(p.giftsReceivedGold)}}},
        {"giftsCooldowns", {{"spins", c.giftCooldownSpins}, {"gold", c.giftCooldownGold}}},
        {"GiftsAmount", {{"spins", c.giftSpins}, {"gold", c.giftGold}}}};
}

json Wire::FriendRewards(const World& world, const Player& p) {
    json joined = json::array();
    // These entries belong to this player, while the steps below are the configured table that
    // everyone gets.
    for (const auto& f : p.friendsJoined) {
        joined.push_back({{"stepIndex", f.stepIndex},
                          {"friendUid", f.friendUid},
                          {"rewards", RewardItems(world, f.rewards)}});
    }
    json steps = json::array();
    for (const auto& step : world.Config().friendSteps) {
        steps.push_back({{"minFriendsThreshold", step.minFriendsThreshold},
                         {"rewards", RewardItems(world, step.rewards)}});
    }
    return {
        {"friendsJoinedData", joined}, {"steps", steps}, {"userMaxFriends", world.Config().userMaxFriends}};
}

json Wire::FacebookLinkRewards(const World& world) {
    return RewardItems(world, world.Config().facebookConnect);
}

json Wire::DailyGifts(const World& world, const Player& p) {
    json days = json::array();
    // Sends the rewards of every configured day; dayIndex tells the client where the player stands
    // among them.
    for (const auto& day : world.Config().dailyGiftDays) {
        days.push_back({{"rewards", RewardItems(world, day)}});
    }
    return {{"dayIndex", p.dailyGiftDay}, {"days", days}, {"nextCollectDate", Date(p.dailyGiftNextMs)}};
}

namespace {
// Shared by the store and the special offers, so both describe a package alike. The price is a
// list because it may have several parts.
json Package(const World& world, const PackageInfo& package) {
    json price = json::array();
    for (const auto& p : package.price) {
        price.push_back({{"quantity", p.quantity}, {"type", p.type}});
    }
    return {{"id", package.id},
            {"rewards", Wire::RewardItems(world, package.rewards)},
            {"purchaseType", package.purchaseType},
            {"price", price}};
}
}  // namespace

json Wire::Store(const World& world) {
    const auto& c = world.Config();
    json sections = json::array();
    for (const auto& section : c.sections) {
        json items = json::array();
        for (const auto& id : section.itemIds) {
            // at throws if a section names an id that has no package, so each listed item must be
            // defined in the configuration.
            items.push_back(Package(world, c.packages.at(id)));
        }
        json banners = json::array();
        for (const auto& [index, type] : section.banners) {
            banners.push_back({{"index", index}, {"type", type}});
        }
        sections.push_back({{"type", section.type}, {"items", items}, {"banners", banners}});
    }
    return {{"id", c.storeId}, {"title", c.storeTitle}, {"sections", sections}};
}

json Wire::SpecialOffers(const World& world, const Player& p) {
    json list = json::array();
    for (const auto& state : p.offers) {
        const OfferInfo* info = world.Config().FindOffer(state.id);
        // Skips an offer that is no longer configured, has ended or is used up. An endMs equal to
        // the current time already counts as ended, and 0 means no end. With a purchaseLimit of 0
        // the offer stays visible even when purchasesLeft is 0.
        if (info == nullptr || (state.endMs != 0 && state.endMs <= world.Now()) ||
            (info->purchaseLimit > 0 && state.purchasesLeft <= 0)) {
            continue;
        }
        // Starts from the package, so id, rewards and price sit at the top level of the offer
        // beside the members added below.
        json offer = Package(world, info->package);
        offer["bundleId"] = info->bundleId;
        offer["name"] = info->name;
        offer["locations"] = info->locations;
        offer["hasIconIndicator"] = info->hasIconIndicator;
        if (state.endMs != 0) {
            offer["endDate"] = Date(state.endMs);
        }
        offer["purchaseLimit"] = info->purchaseLimit;
        offer["purchasesLeft"] = state.purchasesLeft;
        list.push_back(offer);
    }
    return list;
}

json Wire::PackagesMap(const World& world) {
    // Begins as an object so that a configuration without products gives {} and not null.
    json map = json::object();
    for (const auto& [id, product] : world.Config().packagesMap) {
        map[id] = product;
    }
    return map;
}

json Wire::Album(const World& world, const Player& p) {
    json sets = json::array();
    for (const auto& set : world.Config().sets) {
        json cards = json::array();
        for (const auto& card : set.cards) {
            auto it = p.cards.find(card.id);
            // The album lists every configured card, and a card the player does not own has amount
            // 0.
            cards.push_back({{"id", card.id},
                             {"rarity", card.rarity},
                             {"amount", it == p.cards.end() ? 0 : it->second},
                             {"unlocksAtCovelId", card.unlocksAtCovelId}});
        }
        json s = {{"id", set.id},
                  {"cards", cards},
                  {"rewards", RewardItems(world, set.rewards)},
                  {"unlocksAtCovelId", set.unlocksAtCovelId}};
        // Present only while the set's prize waits to be collected; ClaimRewards removes the entry
        // once it is paid.
        if (auto claim = p.setClaims.find(set.id); claim != p.setClaims.end()) {
            s["claimToken"] = claim->second;
        }
        sets.push_back(s);
    }
    json sell = json::array();
    const auto& rewards = world.Config().cardSellRewards;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        // Rarities count from 1 and the table from 0, so rewards[0] belongs to rarity 1.
        sell.push_back({{"rarity", static_cast<int>(i) + 1}, {"rewards", RewardItems(world, rewards[i])}});
    }
    return {{"sets", sets}, {"cardSellRewards", sell}};
}

json Wire::Packs(const World& world, const Player& p) {
    json packs = json::object();
    // Goes through the configured pack types, so a type the player has none of still appears with
    // amount 0.
    for (const auto& [type, cards] : world.Config().packCards) {
        auto it = p.packs.find(type);
        packs[type] = {
            {"type", type}, {"amount", it == p.packs.end() ? 0 : it->second}, {"cardsInPack", cards}};
    }
    return packs;
}

json Wire::Tokens(const World& world, const Player& p) {
    json sequence = json::array();
    for (char letter : world.Config().tokenWord) {
        // The letter is wrapped in a string because a bare char would become a number in JSON: 'A'
        // would be sent as 65.
        sequence.push_back({{"id", std::string(1, letter)}});
    }
    json completed = json::array();
    // Matched with the sequence by position, not by letter, so a letter occurring twice in the
    // word is collected twice. ClaimRewards sizes these flags from the same word.
    for (bool collected : p.tokensCollected) {
        completed.push_back(collected);
    }
    return {{"sequence", sequence},
            {"completedIndices", completed},
            {"endDate", Date(p.tokensEndMs)},
            {"rewards", RewardItems(world, world.Config().tokenRewards)}};
}

json Wire::ChallengeConfig(const World& world) {
    const auto& meta = world.Meta();
    const auto& info = world.Config().challenge;
    // An empty id means no challenge is running. The id and dates come from the world's state, the
    // goals and prizes from the configuration.
    if (meta.challengeId.empty()) {
        return nullptr;
    }
    return {{"id", meta.challengeId},
            {"startDate", Date(meta.challengeStartMs)},
            {"endDate", Date(meta.challengeEndMs)},
            {"bundleId", meta.challengeBundleId},
            {"progressValues", info.progressValues},
            {"finalRewards", RewardItems(world, info.finalRewards)},
            {"challengesCount", static_cast<int>(info.goals.size())},
            {"slotSymbol", info.slotSymbol}};
}

json Wire::ChallengeState(const World& world, const Player& p) {
    const auto& goals = world.Config().challenge.goals;
    // The test for empty goals also protects the size() - 1 below, which would wrap around to a
    // huge number.
    if (world.Meta().challengeId.empty() || goals.empty()) {
        return nullptr;
    }
    // An index past the end shows the last goal: with 3 goals, index 3 becomes 2. The
    // activeChallengeIndex sent below is not limited this way.
    const auto& goal =
        goals.at(std::min<std::size_t>(static_cast<std::size_t>(p.challenge.index), goals.size() - 1));
    json state = {{"activeChallenge",
                   {{"currentProgress", p.challenge.progress},
                    {"targetProgress", goal.target},
                    {"rewards", RewardItems(world, goal.rewards)}}},
                  {"activeChallengeIndex", p.challenge.index},
                  {"progressValue", p.challenge.lastValue},
                  {"isComplete", p.challenge.complete}};
    // Only the first open challenge claim is given; once it is paid, the next one takes its place.
    // The complete list is in ClaimableRewards.
    for (const auto& c : p.claimables) {
        if (c.source == "challenges") {
            state["claimToken"] = c.token;
            break;
        }
    }
    return state;
}

json Wire::Reports(const World& world, const Player& p) {
    json list = json::array();
    // Keeps the stored order, unlike Stories, which walks its list from the back.
    for (const auto& r : p.reports) {
        list.push_back({{"displayName", r.displayName},
                        {"profileImageUrl", world.ResolveUrl(r.profileImageUrl)},
                        {"isRead", r.read},
                        {"isRealTime", r.realTime},
                        {"stolenAmount", r.stolen},
                        {"type", r.type},
                        {"reportDate", Date(r.dateMs)}});
    }
    return list;
}

json Wire::Stories(const World& world, const Player& p) {
    // Grouped by the other player; the player with the newest story first, each player's stories newest
    // first.
    std::vector<std::string> order;
    // New stories are at the end of the list, so walking back meets each player first at their
    // newest one. Stories stored from A, B, A give the order A, B.
    for (auto it = p.stories.rbegin(); it != p.stories.rend(); ++it) {
        if (std::find(order.begin(), order.end(), it->fromUid) == order.end()) {
            order.push_back(it->fromUid);
        }
    }
    json list = json::array();
    for (const auto& uid : order) {
        json stories = json::array();
        const Story* newest = nullptr;
        for (auto it = p.stories.rbegin(); it != p.stories.rend(); ++it) {
            if (it->fromUid != uid) {
                continue;
            }
            // The first match from the back is the newest story, and the name and picture of the
            // group are taken from it. It cannot stay null, because each uid in order came from a
            // story in this same list.
            if (newest == nullptr) {
                newest = &*it;
            }
            // Works on a copy, so the resolved URLs go into the reply and the stored snapshot
            // keeps its own.
            json snapshot = it->covelSnapshot;
            // Tested first because operator[] would add the member to a snapshot that has none.
            if (snapshot.contains("buildingSnapshots")) {
                for (auto& b : snapshot["buildingSnapshots"]) {
                    b["attackerUrl"] = world.ResolveUrl(b.value("attackerUrl", ""));
                }
            }
            stories.push_back({{"isRead", it->read},
                               {"isRealTime", it->realTime},
                               {"actionInfo", it->actionInfo},
                               {"type", it->type},
                               {"reportDate", Date(it->dateMs)},
                               {"covelSnapshot", snapshot}});
        }
        list.push_back({{"uid", uid},
                        {"profileImageUrl", world.ResolveUrl(newest->profileImageUrl)},
                        {"displayName", newest->displayName},
                        {"stories", stories}});
    }
    return list;
}

// Changes the player, so a reply that should still show what was unread must be built by Reports
// and Stories before this is called.
void Wire::MarkReportsRead(Player& p) {
    for (auto& r : p.reports) {
        r.read = true;
    }
    for (auto& s : p.stories) {
        s.read = true;
    }
}

}  // namespace Tovu::TestServer
