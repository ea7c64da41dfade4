// Rules that several endpoints share: the common step before every request, rewards, targets, reports,
// friends, the challenge and the album's bookkeeping.
#include "testserver/Crypto.h"
#include "testserver/IsoTime.h"
#include "testserver/World.h"

#include <algorithm>
#include <set>

namespace Tovu::TestServer {

using nlohmann::json;

std::string World::NewToken() {
    return Crypto::RandomHex(16);
}

// Fills in a new player's start state. The uid must be set already, since the guest name takes its
// first four characters, or all of a shorter uid. Fields are assigned before the helpers that read
// them: StartRefillIfNeeded needs the spin numbers and a zero nextFillMs.
void World::InitPlayer(Player& p) {
    const auto& c = config_;
    std::int64_t now = Now();
    p.gold = c.startGold;
    p.spins = c.startSpins;
    p.maxSpins = c.maxSpins;
    p.fillAmount = c.fillAmount;
    p.fillIntervalSec = c.fillIntervalSeconds;
    p.nextFillMs = 0;
    StartRefillIfNeeded(p);
    p.maxShields = c.maxShields;
    p.shields = 0;
    p.attacker = Pet{0, c.attackPetMax, 0, 0};
    p.looter = Pet{0, c.lootPetMax, 0, 0};
    p.defender = Pet{0, c.defensePetMax, 0, 0};
    SetCovel(p, 0);
    p.inviteToken = Crypto::RandomHex(8);
    p.createMs = now;
    p.lastSeenMs = now;
    p.profileImageUrl = c.defaultPicture;
    p.displayName = "Guest " + p.uid.substr(0, std::min<std::size_t>(4, p.uid.size()));
    p.incomeStartMs = now;
    p.incomeNextMs = now + c.incomePeriodSeconds * 1000;
    // Every configured pack type gets an entry with count 0, so a new player's map lists them all
    // before any pack is earned.
    for (const auto& [type, count] : c.packCards) {
        (void)count;
        p.packs[type] = 0;
    }
    p.dailyGiftDay = 0;
    p.dailyGiftNextMs = now;
    p.notifications = {{"general", true}, {"action", true}};
    // A player whose tokensCollected is still empty differs in length from the configured word, so
    // this call sizes the list and starts its period.
    SyncTokens(p);
    SyncChallenge(p);
    StartOffers(p);
}

// Keeps one rule: nextFillMs is 0 while spins are at or above the maximum, and otherwise holds the
// time of the next refill. A timer that is already running is left alone, so spending more spins
// does not push the refill back.
void World::StartRefillIfNeeded(Player& p) {
    if (p.spins >= p.maxSpins) {
        p.nextFillMs = 0;
    } else if (p.nextFillMs == 0) {
        p.nextFillMs = Now() + p.fillIntervalSec * 1000;
    }
}

// Brings a player up to date with the clock. Nothing runs in the background here: refills, super
// modes, tokens and the challenge are settled from stored times when this is called.
void World::ApplyCommonRules(Player& p) {
    std::int64_t now = Now();
    // Spin refill: one step per elapsed interval, computed at once so that a long absence costs no loop.
    if (p.spins < p.maxSpins && p.nextFillMs != 0 && now >= p.nextFillMs) {
        std::int64_t intervalMs = std::max<std::int64_t>(1, p.fillIntervalSec * 1000);
        // The first step is due at nextFillMs itself, hence the + 1. With a 300 s interval and a
        // call 700 s after nextFillMs, this gives 700 / 300 + 1 = 3 steps.
        std::int64_t steps = (now - p.nextFillMs) / intervalMs + 1;
        // Rounds up the number of steps that fill the meter: 20 of 50 spins at 5 per step need (30
        // + 4) / 5 = 6. Taking the smaller of both counts also keeps the balance from growing with
        // the length of the absence.
        std::int64_t needed = (p.maxSpins - p.spins + p.fillAmount - 1) / std::max(1, p.fillAmount);
        std::int64_t k = std::min(steps, needed);
        std::int64_t balance = p.spins + k * p.fillAmount;
        if (balance >= p.maxSpins) {
            p.spins = p.maxSpins;
            p.nextFillMs = 0;
        } else {
            p.spins = static_cast<int>(balance);
            // Moves on by whole intervals from the old due time, not from now, so partly elapsed
            // time still counts. Three steps of 300 s after a 700 s delay put the next refill 200
            // s ahead.
            p.nextFillMs += k * intervalMs;
        }
    }
    StartRefillIfNeeded(p);
    // Super modes that ran out: the meter starts again from what was charged during the super mode.
    for (Pet* pet : {&p.attacker, &p.looter, &p.defender}) {
        if (pet->superEndMs != 0 && now >= pet->superEndMs) {
            // The cap of max - 1 means the carried charge cannot fill the meter by itself. With
            // max 5 and excess 4, the pet restarts at 4 and needs one more charge.
            pet->current = std::clamp(pet->excess, 0, std::max(0, pet->max - 1));
            pet->excess = 0;
            pet->superEndMs = 0;
        }
    }
    SyncTokens(p);
    SyncChallenge(p);
    // AddReport compares against this time to decide whether the player was online.
    p.lastSeenMs = now;
}

// Moves the player to a covel and rebuilds the building list from the configuration, with progress
// 0 and no damage. The index is clamped, so a step past the last covel stays on the last one.
// Buildings keep the order of buildingTypes, which UpgradeCost relies on when it uses one index
// for both the building and its base cost.
void World::SetCovel(Player& p, int covelIndex) {
    p.covelIndex = std::clamp(covelIndex, 0, static_cast<int>(config_.covels.size()) - 1);
    p.buildings.clear();
    for (const auto& type : config_.buildingTypes) {
        p.buildings.push_back(Building{type, 0, false, ""});
    }
    p.betMaxStep = config_.betMaxStepPerCovel * CovelNumber(p);
}

// The price grows with the covel number and with the level being bought. A base cost of 1000 at
// covel number 2 and progress 1 gives 1000 * 2 * 2 = 4000. Capping the level at maxProgress - 1
// makes a finished building report the price of its last step; an index out of range throws.
std::int64_t World::UpgradeCost(const Player& p, std::size_t buildingIndex) const {
    const Building& b = p.buildings.at(buildingIndex);
    int level = std::min(b.progress, config_.maxProgress - 1);
    return config_.buildingBaseCosts.at(buildingIndex) * CovelNumber(p) * (level + 1);
}

bool World::PetIsSuper(const Pet& pet) const {
    return pet.current >= pet.max && pet.superEndMs > Now();
}

// Adds one charge and returns whether the pet is in super mode afterwards. During super mode the
// charge goes to excess, which ApplyCommonRules turns into the next meter, and the end time is not
// extended.
bool World::ChargePet(Pet& pet) {
    if (PetIsSuper(pet)) {
        pet.excess = std::min(pet.excess + 1, std::max(0, pet.max - 1));
        return true;
    }
    pet.current = std::min(pet.current + 1, pet.max);
    if (pet.current >= pet.max) {
        pet.superEndMs = Now() + config_.superModeSeconds * 1000;
        return true;
    }
    return false;
}

// Credits one reward by its type; an unknown type changes nothing, and a negative quantity counts
// as 0.
void World::ApplyReward(Player& p, const Reward& r) {
    std::int64_t q = std::max<std::int64_t>(0, r.quantity);
    if (r.type == "gold") {
        p.gold += q;
    } else if (r.type == "spins") {
        // A reward may lift spins above maxSpins, and the refill code does not trim them. The sum
        // is taken in 64 bits and capped before the cast, which leaves headroom for later
        // additions in int.
        p.spins = static_cast<int>(std::min<std::int64_t>(INT32_MAX / 2, p.spins + q));
        StartRefillIfNeeded(p);
    } else if (r.type == "xp") {
        p.xp += q;
    } else if (r.type == "shield") {
        // Shields beyond the maximum are lost: 2 shields plus 5 with a maximum of 3 end at 3.
        p.shields = static_cast<int>(std::min<std::int64_t>(p.maxShields, p.shields + q));
    } else if (r.type == "superAttackProgress" || r.type == "superLootProgress" ||
               r.type == "superDefenseProgress") {
        Pet& pet = r.type == "superAttackProgress" ? p.attacker
                   : r.type == "superLootProgress" ? p.looter
                                                   : p.defender;
        // Charges go in one at a time because the meter may fill midway. With max 5, current 3 and
        // quantity 4, two charges start super mode and the other two land in excess. The bound of
        // 1000 limits the loop.
        for (std::int64_t i = 0; i < std::min<std::int64_t>(q, 1000); ++i) {
            ChargePet(pet);
        }
    } else if (r.type == "card") {
        // Only cards that belong to a configured set are counted; the null pointer says that the
        // card's own details are not wanted.
        if (config_.FindSetOfCard(r.cardId, nullptr) != nullptr) {
            p.cards[r.cardId] += static_cast<int>(std::min<std::int64_t>(q, 1000000));
        }
    } else if (r.type == "token") {
        if (r.tokenIndex >= 0 && static_cast<std::size_t>(r.tokenIndex) < p.tokensCollected.size()) {
            p.tokensCollected[static_cast<std::size_t>(r.tokenIndex)] = true;
        }
    } else if (r.type == "cardPack") {
        p.packs[r.packType] += static_cast<int>(std::min<std::int64_t>(q, 1000000));
    }
}

// Applies rewards at once, in contrast to AddClaimable, which stores them for later. The result
// lists the rewards as configured, not the amounts credited, so a shield lost to the cap still
// appears in full.
std::vector<ClaimedReward> World::Grant(Player& p, const std::vector<Reward>& rewards,
                                        const std::string& source) {
    std::vector<ClaimedReward> out;
    for (const auto& reward : rewards) {
        ApplyReward(p, reward);
        out.push_back({reward, source});
    }
    return out;
}

// Stores rewards under a new token without touching any balance. The returned reference points
// into p.claimables, so use it before that container changes again.
Claimable& World::AddClaimable(Player& p, const std::string& source, std::vector<Reward> rewards) {
    p.claimables.push_back({NewToken(), source, std::move(rewards)});
    return p.claimables.back();
}

// Sums the income of completed covels by id; an id that no configured covel has adds nothing. The
// multiplier is applied to the total and the fraction dropped: 155 * 1.5 = 232.5 becomes 232.
int World::DailyIncome(const Player& p) const {
    std::int64_t sum = 0;
    for (const auto& id : p.completedCovels) {
        for (const auto& covel : config_.covels) {
            if (covel.id == id) {
                sum += covel.income;
            }
        }
    }
    return static_cast<int>(static_cast<double>(sum) * config_.incomeMultiplier);
}

// previousIncome is the value of DailyIncome before the caller's change. The income period
// restarts only when income goes from nothing to something; a later rise leaves the running period
// as it is.
void World::RecomputeIncome(Player& p, int previousIncome) {
    if (previousIncome <= 0 && DailyIncome(p) > 0) {
        p.incomeStartMs = Now();
        p.incomeNextMs = p.incomeStartMs + config_.incomePeriodSeconds * 1000;
    }
}

bool World::CanBeAttacked(const Player& target) const {
    return std::any_of(target.buildings.begin(), target.buildings.end(),
                       [](const Building& b) { return b.progress > 0; });
}

bool World::CanBeLooted(const Player& target) const {
    return target.gold >= config_.minLootGold;
}

// Restores a bot so that it can be attacked and looted again. A player whose uid matches no
// configured bot is left unchanged.
void World::RefreshBot(Player& bot) {
    for (const auto& info : config_.bots) {
        if (info.uid != bot.uid) {
            continue;
        }
        if (!CanBeAttacked(bot)) {
            for (std::size_t i = 0; i < bot.buildings.size() && i < info.progress.size(); ++i) {
                bot.buildings[i] = Building{bot.buildings[i].type, info.progress[i], false, ""};
            }
            // Configured progress may be absent or all zero, so the first building is raised to 1
            // to leave something to attack.
            if (!CanBeAttacked(bot) && !bot.buildings.empty()) {
                bot.buildings[0].progress = 1;
            }
        }
        // Gold returns to the configured amount once it drops below a tenth of it or below
        // minLootGold, whichever is larger. With 50000 configured and a minimum of 1000, the
        // refill happens below 5000.
        if (bot.gold < std::max<std::int64_t>(config_.minLootGold, info.gold / 10)) {
            bot.gold = info.gold;
        }
    }
}

namespace {
// Draws a random uid among eligible players other than self, or returns an empty string if there
// is none. A chosen bot is refreshed before the uid is returned, which is why both callers accept
// bots whatever their present state.
template <typename Eligible>
std::string Pick(World& world, const Player& self, const std::string& avoid, Eligible eligible) {
    std::vector<std::string> candidates;
    for (const auto& [uid, player] : world.Players()) {
        if (uid != self.uid && eligible(player)) {
            candidates.push_back(uid);
        }
    }
    // The player to avoid is dropped only when there is another choice, so a sole candidate can be
    // picked again.
    if (candidates.size() > 1) {
        candidates.erase(std::remove(candidates.begin(), candidates.end(), avoid), candidates.end());
    }
    if (candidates.empty()) {
        return {};
    }
    std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
    std::string chosen = candidates[pick(world.Rng())];
    if (Player* target = world.MutablePlayer(chosen); target != nullptr && target->bot) {
        world.RefreshBot(*target);
    }
    return chosen;
}
}  // namespace

std::string World::PickAttackTarget(const Player& attacker, const std::string& avoid) {
    return Pick(*this, attacker, avoid, [this](const Player& p) { return p.bot || CanBeAttacked(p); });
}

std::string World::PickLootTarget(const Player& looter, const std::string& avoid) {
    return Pick(*this, looter, avoid, [this](const Player& p) { return p.bot || CanBeLooted(p); });
}

// The part of the target's gold at stake, at least 1: with a share of 0.2, 1000 gold gives 200,
// while 2 gold would truncate to 0 and gives 1.
std::int64_t World::LootStake(const Player& target) const {
    return std::max<std::int64_t>(
        1, static_cast<std::int64_t>(static_cast<double>(target.gold) * config_.lootStakeShare));
}

json World::CovelSnapshot(const Player& p) const {
    json buildings = json::array();
    for (const auto& b : p.buildings) {
        buildings.push_back({{"type", b.type},
                             {"progress", b.progress},
                             {"isDamaged", b.damaged},
                             {"attackerUrl", b.attackerImageUrl}});
    }
    return {{"id", config_.Covel(p.covelIndex).id}, {"buildingSnapshots", buildings}};
}

// Records an action against a player in two lists, reports and stories; bots keep neither. Each
// call adds one entry to each list, so removing one from the front holds them at 30 and 50, oldest
// out first.
void World::AddReport(Player& target, const Player& from, const std::string& type, std::int64_t stolen,
                      json actionInfo, const json& snapshot) {
    if (target.bot) {
        return;
    }
    std::int64_t now = Now();
    bool realTime = now - target.lastSeenMs < 60 * IsoTime::kSecond;
    target.reports.push_back(
        {type, from.uid, from.displayName, from.profileImageUrl, false, realTime, stolen, now});
    if (target.reports.size() > 30) {
        target.reports.erase(target.reports.begin());
    }
    target.stories.push_back({type, from.uid, from.displayName, from.profileImageUrl, false, realTime, now,
                              std::move(actionInfo), snapshot});
    if (target.stories.size() > 50) {
        target.stories.erase(target.stories.begin());
    }
}

// Resolves friends from the directory's provider ids to uids of accounts that have a player.
// Without a linked facebook.com identity the list is empty. The set merges friends that both sides
// list, so nobody appears twice on that account.
std::vector<std::string> World::Friends(const Player& p) const {
    std::vector<std::string> out;
    const Account* account = FindAccount(p.uid);
    const Identity* fb = account != nullptr ? account->FindIdentity("facebook.com") : nullptr;
    if (fb == nullptr) {
        return out;
    }
    std::set<std::string> friendIds;
    if (const SocialIdentity* me = config_.FindIdentity("facebook.com", fb->userId); me != nullptr) {
        friendIds.insert(me->friends.begin(), me->friends.end());
    }
    // Friendship goes both ways, whichever side the directory lists it on.
    for (const auto& identity : config_.socialIdentities) {
        if (identity.provider == "facebook.com" && std::find(identity.friends.begin(), identity.friends.end(),
                                                             fb->userId) != identity.friends.end()) {
            friendIds.insert(identity.id);
        }
    }
    for (const auto& id : friendIds) {
        const Account* other = FindAccountByIdentity("facebook.com", id);
        if (other != nullptr && other->uid != p.uid && FindPlayer(other->uid) != nullptr) {
            out.push_back(other->uid);
        }
    }
    return out;
}

bool World::IsFriend(const Player& p, const std::string& uid) const {
    auto friends = Friends(p);
    return std::find(friends.begin(), friends.end(), uid) != friends.end();
}

// Returns the highest index whose threshold is met. Thresholds 0, 3 and 10 with 5 friends give 1;
// if none is met, or there are no steps, the result is 0.
int World::FriendStepIndex(int friendsAmount) const {
    int index = 0;
    for (std::size_t i = 0; i < config_.friendSteps.size(); ++i) {
        if (config_.friendSteps[i].minFriendsThreshold <= friendsAmount) {
            index = static_cast<int>(i);
        }
    }
    return index;
}

// The start time is inclusive and the end time exclusive. A player who has finished the last goal
// no longer counts as running, even before the end.
bool World::ChallengeRunning(const Player& p) const {
    std::int64_t now = Now();
    return !meta_.challengeId.empty() && !config_.challenge.goals.empty() && now >= meta_.challengeStartMs &&
           now < meta_.challengeEndMs && !p.challenge.complete;
}

// Progress belongs to one challenge id, so a new id resets it. Claimables earned earlier are
// stored apart and survive.
void World::SyncChallenge(Player& p) {
    if (p.challenge.challengeId != meta_.challengeId) {
        p.challenge = ChallengeProgress{meta_.challengeId, 0, 0, 0, false};
    }
}

void World::AddChallengeProgress(Player& p, const std::string& key) {
    SyncChallenge(p);
    // Cleared before the early returns, so lastValue describes this call alone and not an earlier
    // gain.
    p.challenge.lastValue = 0;
    if (!ChallengeRunning(p)) {
        return;
    }
    auto it = config_.challenge.progressValues.find(key);
    if (it == config_.challenge.progressValues.end() || it->second <= 0) {
        return;
    }
    const auto& goals = config_.challenge.goals;
    p.challenge.lastValue = it->second;
    p.challenge.progress += it->second;
    // One gain can pass several goals, and the surplus carries over. With targets 10 and 20,
    // progress 8 plus 25 makes 33: the first goal leaves 23, which also meets the second. There
    // progress is set to the target, 20, and complete ends the loop before index can run past the
    // goals.
    while (!p.challenge.complete &&
           p.challenge.progress >= goals.at(static_cast<std::size_t>(p.challenge.index)).target) {
        const auto& goal = goals.at(static_cast<std::size_t>(p.challenge.index));
        AddClaimable(p, "challenges", goal.rewards);
        if (static_cast<std::size_t>(p.challenge.index) + 1 >= goals.size()) {
            p.challenge.complete = true;
            p.challenge.progress = goal.target;
            if (!config_.challenge.finalRewards.empty()) {
                AddClaimable(p, "challenges", config_.challenge.finalRewards);
            }
        } else {
            p.challenge.progress -= goal.target;
            ++p.challenge.index;
        }
    }
}

bool World::SetUnlocked(const Player& p, const SetInfo& set) const {
    return CovelNumber(p) >= set.unlocksAtCovelId;
}

// The check for an empty set is needed because all_of is true on an empty range. Counts are
// compared too, since a map entry alone does not prove that a copy is held.
bool World::SetComplete(const Player& p, const SetInfo& set) const {
    return !set.cards.empty() && std::all_of(set.cards.begin(), set.cards.end(), [&](const CardInfo& card) {
        auto it = p.cards.find(card.id);
        return it != p.cards.end() && it->second >= 1;
    });
}

// Starts a new token period when the old one has expired, but waits while tokensClaim still holds
// something. A word of another length resets the letters at once, which keeps one flag per letter
// for ApplyReward's index check.
void World::SyncTokens(Player& p) {
    std::size_t letters = config_.tokenWord.size();
    bool expired = p.tokensEndMs <= Now();
    if ((expired && p.tokensClaim.empty()) || p.tokensCollected.size() != letters) {
        p.tokensCollected.assign(letters, false);
        p.tokensEndMs = Now() + config_.tokenSeconds * 1000;
    }
}

// Replaces the player's offers with the configured ones, timed from now. An end time of 0 marks an
// offer without a duration.
void World::StartOffers(Player& p) {
    p.offers.clear();
    for (const auto& offer : config_.offers) {
        p.offers.push_back({offer.package.id,
                            offer.durationSeconds > 0 ? Now() + offer.durationSeconds * 1000 : 0,
                            offer.purchaseLimit});
    }
}

}  // namespace Tovu::TestServer
