#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tovu::TestServer {

// The world's state as the server keeps it. Wire replies are built from these by Wire; storage uses
// PlayerToStorage/PlayerFromStorage and the account pair. Times are Unix milliseconds, 0 meaning "none".

struct Reward {
    std::string type;
    std::int64_t baseQuantity = 0;
    std::int64_t quantity = 0;
    int multiplier = 1;
    std::string cardId;    // "card": the card's id
    int rarity = 0;        // "card"
    std::string tokenId;   // "token": the letter
    bool isNew = false;    // "token"
    int tokenIndex = 0;    // "token"
    std::string packType;  // "cardPack"
};

struct ClaimedReward {
    Reward reward;
    std::string source;
};

struct Claimable {
    std::string token;
    std::string source;
    std::vector<Reward> rewards;
};

struct Building {
    std::string type;
    int progress = 0;
    bool damaged = false;
    std::string attackerImageUrl;
};

struct Pet {
    int current = 0;
    int max = 5;
    std::int64_t superEndMs = 0;
    int excess = 0;
};

struct Report {
    std::string type;
    std::string fromUid;
    std::string displayName;
    std::string profileImageUrl;
    bool read = false;
    bool realTime = false;
    std::int64_t stolen = 0;
    std::int64_t dateMs = 0;
};

struct Story {
    std::string type;
    std::string fromUid;
    std::string displayName;
    std::string profileImageUrl;
    bool read = false;
    bool realTime = false;
    std::int64_t dateMs = 0;
    nlohmann::json actionInfo = nlohmann::json::object();
    nlohmann::json covelSnapshot = nlohmann::json::object();
};

struct PendingAction {
    std::string type;  // "" when none; "attack", "superAttack", "loot", "superLoot"
    std::string targetUid;
    std::string originalTargetUid;
    int betMulti = 1;
    std::int64_t lootStake = 0;
    int spinsLeft = 0;
    std::int64_t totalLoot = 0;
    std::vector<std::string> revenge;
};

struct FriendJoined {
    std::string friendUid;
    int stepIndex = 0;
    std::vector<Reward> rewards;
};

struct PersonalOffer {
    std::string id;
    std::int64_t endMs = 0;
    int purchasesLeft = 0;
};

struct ChallengeProgress {
    std::string challengeId;
    int index = 0;
    int progress = 0;
    int lastValue = 0;
    bool complete = false;
};

struct Transaction {
    std::string itemId;
    std::string reply;
};

struct Player {
    std::string uid;
    bool bot = false;
    std::string email, firstName, lastName, profileImageUrl, displayName;
    bool nameSet = false;  // the player (or a provider) chose the name; a guest default does not count

    std::int64_t gold = 0;
    int spins = 0;
    int maxSpins = 50;
    int fillAmount = 5;
    std::int64_t nextFillMs = 0;
    std::int64_t fillIntervalSec = 300;
    std::int64_t xp = 0;
    int shields = 0;
    int maxShields = 3;

    int covelIndex = 0;
    std::vector<Building> buildings;
    std::vector<std::string> completedCovels;
    bool finishedAll = false;
    Pet attacker, looter, defender;
    int betMaxStep = 10;

    std::string inviteToken;
    int sessions = 0;
    std::int64_t createMs = 0;
    int purchases = 0;
    std::int64_t lastSeenMs = 0;

    std::string nextAttackUid, nextLootUid;
    PendingAction pending;
    std::vector<Claimable> claimables;
    std::vector<Report> reports;
    std::vector<Story> stories;

    std::int64_t incomeStartMs = 0, incomeNextMs = 0;

    std::map<std::string, std::int64_t> giftsSentGold, giftsSentSpins;  // friend uid -> next possible date
    std::map<std::string, std::int64_t> giftsReceivedGold, giftsReceivedSpins;  // friend uid -> date sent

    std::map<std::string, int> cards;              // card id -> copies
    std::map<std::string, std::string> setClaims;  // set id -> claim token while its reward waits
    std::vector<std::string> completedSets;
    std::map<std::string, int> packs;  // pack type -> packs held
    std::vector<bool> tokensCollected;
    std::int64_t tokensEndMs = 0;
    std::string tokensClaim;  // claim token while the completed word's reward waits

    ChallengeProgress challenge;
    int dailyGiftDay = 0;
    std::int64_t dailyGiftNextMs = 0;

    std::vector<FriendJoined> friendsJoined;
    int friendsJoinedTotal = 0;
    std::string referrerUid;
    std::vector<std::string> campaignsClaimed;
    std::map<std::string, Transaction> transactions;  // store transaction id -> first reply
    std::string registrationToken;
    std::map<std::string, bool> notifications;
    std::vector<PersonalOffer> offers;
    bool facebookConnectPaid = false;
    std::string slotSegment = "slots";
};

struct Identity {
    std::string provider;  // "facebook.com" or "apple.com"
    std::string userId;
    std::string displayName;
    std::string email;
};

struct RefreshSession {
    std::string tokenHash;  // SHA-256 of the refresh token: the token itself is never stored
    std::string provider;
    std::int64_t createdMs = 0;
};

struct Account {
    std::string uid;
    bool anonymous = true;
    std::vector<Identity> identities;
    std::vector<RefreshSession> sessions;
    std::int64_t createdMs = 0;

    const Identity* FindIdentity(const std::string& provider) const {
        for (const auto& identity : identities) {
            if (identity.provider == provider) {
                return &identity;
            }
        }
        return nullptr;
    }
};

// State of the world that belongs to no player.
struct WorldMeta {
    std::string challengeId;
    std::string challengeBundleId;
    std::int64_t challengeStartMs = 0;
    std::int64_t challengeEndMs = 0;
    std::int64_t createdMs = 0;
};

nlohmann::json PlayerToStorage(const Player& player);
Player PlayerFromStorage(const nlohmann::json& data);
nlohmann::json AccountToStorage(const Account& account);
Account AccountFromStorage(const nlohmann::json& data);
nlohmann::json MetaToStorage(const WorldMeta& meta);
WorldMeta MetaFromStorage(const nlohmann::json& data);

}  // namespace Tovu::TestServer
