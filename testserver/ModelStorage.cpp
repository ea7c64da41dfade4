/*
 * Turns players, accounts and the world's meta data into JSON and back. The macros generate a
 * to_json and a from_json for each struct, and the library finds them by the struct's namespace,
 * so they have to stay in this one. The six functions at the end start the conversion, which then
 * descends into the nested structs and containers by itself.
 */
#include "testserver/Model.h"

// The storage form of the model: one JSON document per player and per account. Members missing from a
// stored document (written by an older build) take their defaults.
namespace Tovu::TestServer {

// The names listed are also the stored keys. A member left out of its list is neither written nor
// read, and a renamed one comes back from older documents with its default. Inner types stand
// before the types that hold them, such as Reward before Claimable, so that their conversions are
// declared when needed.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Reward, type, baseQuantity, quantity, multiplier, cardId,
                                                rarity, tokenId, isNew, tokenIndex, packType)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Claimable, token, source, rewards)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Building, type, progress, damaged, attackerImageUrl)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Pet, current, max, superEndMs, excess)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Report, type, fromUid, displayName, profileImageUrl, read,
                                                realTime, stolen, dateMs)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Story, type, fromUid, displayName, profileImageUrl, read,
                                                realTime, dateMs, actionInfo, covelSnapshot)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PendingAction, type, targetUid, originalTargetUid, betMulti,
                                                lootStake, spinsLeft, totalLoot, revenge)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FriendJoined, friendUid, stepIndex, rewards)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PersonalOffer, id, endMs, purchasesLeft)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ChallengeProgress, challengeId, index, progress, lastValue,
                                                complete)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Transaction, itemId, reply)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(
    Player, uid, bot, email, firstName, lastName, profileImageUrl, displayName, nameSet, gold, spins,
    maxSpins, fillAmount, nextFillMs, fillIntervalSec, xp, shields, maxShields, covelIndex, buildings,
    completedCovels, finishedAll, attacker, looter, defender, betMaxStep, inviteToken, sessions, createMs,
    purchases, lastSeenMs, nextAttackUid, nextLootUid, pending, claimables, reports, stories, incomeStartMs,
    incomeNextMs, giftsSentGold, giftsSentSpins, giftsReceivedGold, giftsReceivedSpins, cards, setClaims,
    completedSets, packs, tokensCollected, tokensEndMs, tokensClaim, challenge, dailyGiftDay, dailyGiftNextMs,
    friendsJoined, friendsJoinedTotal, referrerUid, campaignsClaimed, transactions, registrationToken,
    notifications, offers, facebookConnectPaid, slotSegment)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Identity, provider, userId, displayName, email)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RefreshSession, tokenHash, provider, createdMs)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Account, uid, anonymous, identities, sessions, createdMs)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WorldMeta, challengeId, challengeBundleId, challengeStartMs,
                                                challengeEndMs, createdMs)

nlohmann::json PlayerToStorage(const Player& player) {
    // The return converts implicitly through the generated to_json.
    return player;
}
Player PlayerFromStorage(const nlohmann::json& data) {
    // Defaults come from a default-constructed Player: {"uid": "u1"} gives gold 0 and maxSpins 50.
    // A member that is present with an unsuitable JSON type throws instead.
    return data.get<Player>();
}
nlohmann::json AccountToStorage(const Account& account) {
    // Identities and refresh sessions are nested in the same document, so an account is stored as
    // a whole.
    return account;
}
Account AccountFromStorage(const nlohmann::json& data) {
    // An account stored without "anonymous" is read as anonymous, the default in the struct.
    return data.get<Account>();
}
nlohmann::json MetaToStorage(const WorldMeta& meta) {
    return meta;
}
WorldMeta MetaFromStorage(const nlohmann::json& data) {
    // Times that are absent become 0, the model's sign for "none".
    return data.get<WorldMeta>();
}

}  // namespace Tovu::TestServer
