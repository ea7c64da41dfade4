// "/collectibles/pack/unpack" and "/collectibles/card/sell".
#include "testserver/GameApi.h"
#include "testserver/Wire.h"

#include <algorithm>

namespace Tovu::TestServer {

using nlohmann::json;

namespace {

// Picks one card from the sets this player has unlocked. The pointer leads into the world's
// configuration and is not owned by the caller; null means there was no card to choose from.
const CardInfo* DrawCard(World& world, const Player& me) {
    const WorldConfig& c = world.Config();
    std::vector<const CardInfo*> pool;
    for (const auto& set : c.sets) {
        if (world.SetUnlocked(me, set)) {
            for (const auto& card : set.cards) {
                pool.push_back(&card);
            }
        }
    }
    // A player with no cards to draw from yet draws from the first set, so a pack can still give
    // something.
    if (pool.empty() && !c.sets.empty()) {
        for (const auto& card : c.sets.front().cards) {
            pool.push_back(&card);
        }
    }
    if (pool.empty()) {
        return nullptr;
    }
    // Rarity first (rarer cards come less often), then a card of that rarity.
    std::vector<int> weights;
    // Each card gets the weight of its rarity and a single draw runs over all cards, so the number
    // of cards counts too: two cards of weight 10 and one of weight 1 give the last a chance of 1
    // in 21. Rarity 1 reads entry 0, a rarity outside the table weighs 1, and a negative weight
    // counts as 0.
    for (const CardInfo* card : pool) {
        std::size_t r = static_cast<std::size_t>(card->rarity - 1);
        weights.push_back(r < c.rarityWeights.size() ? std::max(0, c.rarityWeights[r]) : 1);
    }
    // A distribution needs a sum above zero, so when all weights are 0 the cards become equally
    // likely.
    if (std::all_of(weights.begin(), weights.end(), [](int w) { return w == 0; })) {
        std::fill(weights.begin(), weights.end(), 1);
    }
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    return pool[pick(world.Rng())];
}

json Unpack(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    std::string packType = req.Reader().String("packType", 64);
    const WorldConfig& c = world.Config();
    auto cardsInPack = c.packCards.find(packType);
    auto held = me.packs.find(packType);
    // The end() tests come before held->second is read. Nothing has been changed yet, so a refused
    // request leaves the player as it was.
    if (cardsInPack == c.packCards.end() || held == me.packs.end() || held->second <= 0) {
        throw ApiError::BadRequest(ErrorCode::UnknownId, "no pack of that type");
    }
    // The entry stays in the map at 0 rather than being erased, which is why the test above for a
    // count of 0 or less is needed.
    held->second -= 1;
    std::vector<Reward> rewards;
    for (int i = 0; i < cardsInPack->second; ++i) {
        const CardInfo* card = DrawCard(world, me);
        if (card == nullptr) {
            break;
        }
        Reward r;
        r.type = "card";
        r.cardId = card->id;
        r.rarity = card->rarity;
        r.baseQuantity = r.quantity = 1;
        world.ApplyReward(me, r);
        rewards.push_back(r);
    }
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // No token is drawn while a finished word waits for its claim. The emptiness test also keeps
    // size() - 1 below from wrapping around. The random number is taken only when both tests pass,
    // so the player's state affects how many numbers a seeded run uses.
    if (me.tokensClaim.empty() && !me.tokensCollected.empty() && chance(world.Rng()) < c.tokenChance) {
        std::uniform_int_distribution<std::size_t> pick(0, me.tokensCollected.size() - 1);
        std::size_t index = pick(world.Rng());
        Reward token;
        token.type = "token";
        // The same index is used for the word's letter and the player's slot, so tokenWord must be
        // at least as long as tokensCollected.
        token.tokenId = std::string(1, c.tokenWord[index]);
        token.tokenIndex = static_cast<int>(index);
        // Must be read before ApplyReward, which fills the slot.
        token.isNew = !me.tokensCollected[index];
        token.baseQuantity = token.quantity = 1;
        world.ApplyReward(me, token);
        rewards.push_back(token);
    }
    // Runs after the cards are applied so that a set finished by this pack is noticed at once.
    // Recording the id in completedSets keeps later packs from opening a second claim for it, and
    // the claim's token is kept by set id in setClaims.
    for (const auto& set : c.sets) {
        if (world.SetComplete(me, set) &&
            std::find(me.completedSets.begin(), me.completedSets.end(), set.id) == me.completedSets.end()) {
            me.completedSets.push_back(set.id);
            me.setClaims[set.id] = world.AddClaimable(me, "albumSetComplete", set.rewards).token;
        }
    }
    // all_of is true for an empty list, so without the first test a player with no slots would
    // seem to have finished the word.
    bool wordComplete =
        !me.tokensCollected.empty() &&
        std::all_of(me.tokensCollected.begin(), me.tokensCollected.end(), [](bool b) { return b; });
    // While tokensClaim is set the word stays complete, and this test stops each further pack from
    // adding another claim.
    if (wordComplete && me.tokensClaim.empty()) {
        me.tokensClaim = world.AddClaimable(me, "tokensSequenceComplete", c.tokenRewards).token;
    }
    // Built last, so each part shows the player after the pack, its token and any new claims.
    return {{"rewards", Wire::RewardItems(world, rewards)},
            {"packsData", Wire::Packs(world, me)},
            {"albumData", Wire::Album(world, me)},
            {"tokensData", Wire::Tokens(world, me)},
            {"claimableRewards", Wire::ClaimableRewards(world, me)}};
}

json SellCard(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    std::string cardId = req.Reader().String("cardId", 128);
    const CardInfo* card = nullptr;
    world.Config().FindSetOfCard(cardId, &card);
    auto held = me.cards.find(cardId);
    // More than one copy must be held: 2 can go down to 1, but the last copy cannot be sold.
    if (card == nullptr || held == me.cards.end() || held->second <= 1) {
        throw ApiError::BadRequest(ErrorCode::UnknownId, "no duplicate of that card");
    }
    held->second -= 1;
    const auto& table = world.Config().cardSellRewards;
    std::size_t rarity = static_cast<std::size_t>(card->rarity - 1);
    // The table is indexed from 0, so rarity 1 pays table[0]; a rarity beyond its end pays an
    // empty list.
    std::vector<Reward> rewards = rarity < table.size() ? table[rarity] : std::vector<Reward>{};
    world.Grant(me, rewards, "sellCard");
    return {{"spinData", Wire::SpinData(me)},
            {"rewards", Wire::RewardItems(world, rewards)},
            {"albumData", Wire::Album(world, me)}};
}

}  // namespace

void AddCollectiblesEndpoints(GameRoutes& routes) {
    routes.Add("/collectibles/pack/unpack", Unpack);
    routes.Add("/collectibles/card/sell", SellCard);
}

}  // namespace Tovu::TestServer
