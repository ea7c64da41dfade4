#pragma once

#include "testserver/Clock.h"
#include "testserver/Model.h"
#include "testserver/Persistence.h"
#include "testserver/WorldConfig.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Tovu::TestServer {

// The whole world: accounts, players (bots among them), their shared state and the rules that several
// endpoints use. It is not thread-safe: the server holds one mutex around every request, and a request is
// a transaction: Begin, changes through the Mutable/Create/Delete calls, then Commit (the changed
// documents for the database) or Rollback (every change undone).
class World {
public:
    World(WorldConfig config, Clock& clock, std::uint64_t seed);

    const WorldConfig& Config() const { return config_; }
    std::int64_t Now() const { return clock_.NowMs(); }
    Clock& GetClock() { return clock_; }
    std::mt19937_64& Rng() { return rng_; }
    void Seed(std::uint64_t seed) { rng_.seed(seed); }
    const WorldMeta& Meta() const { return meta_; }
    WorldMeta& MutableMeta();

    // "{BASE_URL}" in stored text stands for the server's address, which may change between runs.
    void SetBaseUrl(std::string baseUrl) {
        baseUrl_ = std::move(baseUrl);
        ++configRevision_;
    }
    // Moves whenever something that documents built from the configuration depend on changes (the
    // configuration itself, the base address), so that such documents can be kept until it moves.
    std::uint64_t ConfigRevision() const { return configRevision_; }
    const std::string& BaseUrl() const { return baseUrl_; }
    std::string ResolveUrl(const std::string& text) const;
    std::string UnresolveUrl(const std::string& text) const;

    // Loading and resetting.
    void Load(const StoredWorld& stored);  // empty store: a fresh world
    void Reset();                          // a fresh world, and the database wiped on commit

    // Transactions.
    void Begin();
    WriteBatch Commit();
    void Rollback();

    // Players.
    const Player* FindPlayer(const std::string& uid) const;
    Player* MutablePlayer(const std::string& uid);
    Player& CreatePlayer(const std::string& uid);
    void DeletePlayer(const std::string& uid);
    const std::map<std::string, Player>& Players() const { return players_; }

    // Accounts of the sign-in service.
    const Account* FindAccount(const std::string& uid) const;
    Account* MutableAccount(const std::string& uid);
    Account& CreateAccount(const std::string& uid);
    void DeleteAccount(const std::string& uid);
    const Account* FindAccountByIdentity(const std::string& provider, const std::string& userId) const;
    void IndexIdentity(const std::string& provider, const std::string& userId, const std::string& uid);
    const std::map<std::string, Account>& Accounts() const { return accounts_; }

    // Store transactions: the owner of a transaction id across all players.
    const std::string* TransactionOwner(const std::string& transactionId) const;
    void RecordTransaction(const std::string& transactionId, const std::string& uid);

    // Test control: spin types and loot wheel indices forced in order, before the random draw.
    std::deque<std::string>& ForcedSpins() { return forcedSpins_; }
    std::deque<int>& ForcedLootIndices() { return forcedLootIndices_; }

    // ---- Shared rules (WorldRules.cpp) ----
    std::string NewToken();  // claim tokens, invite tokens: 32 hex characters
    void InitPlayer(Player& player);
    void ApplyCommonRules(Player& player);
    void StartRefillIfNeeded(Player& player);
    int CovelNumber(const Player& player) const { return player.covelIndex + 1; }
    void SetCovel(Player& player, int covelIndex);
    std::int64_t UpgradeCost(const Player& player, std::size_t buildingIndex) const;
    bool PetIsSuper(const Pet& pet) const;
    // Charges the pet by one; returns true when it is (now) in super mode.
    bool ChargePet(Pet& pet);
    void ApplyReward(Player& player, const Reward& reward);
    std::vector<ClaimedReward> Grant(Player& player, const std::vector<Reward>& rewards,
                                     const std::string& source);
    Claimable& AddClaimable(Player& player, const std::string& source, std::vector<Reward> rewards);
    int DailyIncome(const Player& player) const;
    void RecomputeIncome(Player& player, int previousIncome);

    // Targets of attack and loot.
    bool CanBeAttacked(const Player& target) const;
    bool CanBeLooted(const Player& target) const;
    std::string PickAttackTarget(const Player& attacker, const std::string& avoid = {});
    std::string PickLootTarget(const Player& looter, const std::string& avoid = {});
    std::int64_t LootStake(const Player& target) const;
    void RefreshBot(Player& bot);
    void AddReport(Player& target, const Player& from, const std::string& type, std::int64_t stolen,
                   nlohmann::json actionInfo, const nlohmann::json& snapshot);
    nlohmann::json CovelSnapshot(const Player& player) const;

    // Social.
    std::vector<std::string> Friends(const Player& player) const;
    bool IsFriend(const Player& player, const std::string& uid) const;
    int FriendStepIndex(int friendsAmount) const;

    // Challenge.
    bool ChallengeRunning(const Player& player) const;
    void SyncChallenge(Player& player);
    void AddChallengeProgress(Player& player, const std::string& key);

    // Album.
    bool SetUnlocked(const Player& player, const SetInfo& set) const;
    bool SetComplete(const Player& player, const SetInfo& set) const;
    void SyncTokens(Player& player);
    void StartOffers(Player& player);

private:
    void NewWorld();
    void CreateBots();
    void Snapshot(const std::string& uid);
    void SnapshotAccount(const std::string& uid);
    void RebuildIndexes();

    WorldConfig config_;
    Clock& clock_;
    std::mt19937_64 rng_;
    std::string baseUrl_;
    std::uint64_t configRevision_ = 1;

    std::map<std::string, Player> players_;
    std::map<std::string, Account> accounts_;
    WorldMeta meta_;
    std::map<std::pair<std::string, std::string>, std::string> identityIndex_;
    std::map<std::string, std::string> transactionOwners_;
    std::deque<std::string> forcedSpins_;
    std::deque<int> forcedLootIndices_;

    // The open transaction: the state before the first change of each touched entry (nullopt: it did not
    // exist), and whether the meta or the whole world changed.
    bool inTransaction_ = false;
    std::map<std::string, std::optional<Player>> playerSnapshots_;
    std::map<std::string, std::optional<Account>> accountSnapshots_;
    std::optional<WorldMeta> metaSnapshot_;
    bool resetInTransaction_ = false;
    std::map<std::string, Player> playersBeforeReset_;
    std::map<std::string, Account> accountsBeforeReset_;
    WorldMeta metaBeforeReset_;
    std::vector<std::string> transactionsAdded_;
};

}  // namespace Tovu::TestServer
