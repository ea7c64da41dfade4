/*
 * Keeps players, accounts and shared world state in memory and lets a request change them as one
 * undoable step. Begin opens the step, the Mutable, Create and Delete calls save an entry's prior
 * state before its first change, Commit turns the touched entries into storage text, and Rollback
 * puts the saved state back. Two lookup tables, for identities and for store transactions, are
 * derived from accounts and players and are rebuilt after Load, Reset and Rollback. Load and Reset
 * add missing bots through CreatePlayer, which needs an open transaction.
 */
#include "testserver/World.h"

#include "testserver/Crypto.h"

#include <stdexcept>

namespace Tovu::TestServer {

using nlohmann::json;

World::World(WorldConfig config, Clock& clock, std::uint64_t seed)
    : config_(std::move(config)), clock_(clock), rng_(seed) {}

// The search resumes behind the inserted address, so an address that itself held the placeholder
// could not cause an endless loop. With no address set, the placeholder is simply removed.
std::string World::ResolveUrl(const std::string& text) const {
    static const std::string placeholder = "{BASE_URL}";
    std::string out = text;
    for (std::size_t pos = out.find(placeholder); pos != std::string::npos;
         pos = out.find(placeholder, pos + baseUrl_.size())) {
        out.replace(pos, placeholder.size(), baseUrl_);
    }
    return out;
}

std::string World::UnresolveUrl(const std::string& text) const {
    // Only a leading address is turned back, whereas ResolveUrl replaces the placeholder anywhere.
    // The empty check matters because an empty prefix matches any text and would put the
    // placeholder in front of it.
    if (!baseUrl_.empty() && text.rfind(baseUrl_, 0) == 0) {
        return "{BASE_URL}" + text.substr(baseUrl_.size());
    }
    return text;
}

// Transactions do not nest: a second Begin throws until Commit or Rollback has cleared the flag.
void World::Begin() {
    if (inTransaction_) {
        throw std::logic_error("transaction already open");
    }
    inTransaction_ = true;
}

// Later calls for the same uid return early, since a second copy would make a rollback restore a
// half-changed player. The nullopt case records that the player did not exist. After a reset
// nothing is saved here, because Reset already holds a copy of the earlier world.
void World::Snapshot(const std::string& uid) {
    if (!inTransaction_) {
        throw std::logic_error("change outside a transaction");
    }
    if (resetInTransaction_ || playerSnapshots_.count(uid)) {
        return;
    }
    auto it = players_.find(uid);
    playerSnapshots_[uid] = it == players_.end() ? std::nullopt : std::optional<Player>(it->second);
}

void World::SnapshotAccount(const std::string& uid) {
    if (!inTransaction_) {
        throw std::logic_error("change outside a transaction");
    }
    if (resetInTransaction_ || accountSnapshots_.count(uid)) {
        return;
    }
    auto it = accounts_.find(uid);
    accountSnapshots_[uid] = it == accounts_.end() ? std::nullopt : std::optional<Account>(it->second);
}

WorldMeta& World::MutableMeta() {
    if (!inTransaction_) {
        throw std::logic_error("change outside a transaction");
    }
    // Taken once, so that several changes keep the oldest state. Outside a reset, a filled
    // snapshot is also what makes Commit write the meta document.
    if (!metaSnapshot_) {
        metaSnapshot_ = meta_;
    }
    return meta_;
}

WriteBatch World::Commit() {
    WriteBatch batch;
    if (resetInTransaction_) {
        // The batch asks for a wipe and carries the complete new world, because after a reset
        // there are no snapshots to tell what changed.
        batch.clearAll = true;
        for (const auto& [uid, player] : players_) {
            batch.players[uid] = PlayerToStorage(player).dump();
        }
        for (const auto& [uid, account] : accounts_) {
            batch.accounts[uid] = AccountToStorage(account).dump();
        }
        batch.meta["world"] = MetaToStorage(meta_).dump();
    } else {
        for (const auto& [uid, before] : playerSnapshots_) {
            auto it = players_.find(uid);
            // The snapshot keys say which entries were touched. One that no longer exists is
            // written as empty text, which dump does not produce for a document.
            batch.players[uid] = it == players_.end() ? std::string() : PlayerToStorage(it->second).dump();
        }
        for (const auto& [uid, before] : accountSnapshots_) {
            auto it = accounts_.find(uid);
            batch.accounts[uid] = it == accounts_.end() ? std::string() : AccountToStorage(it->second).dump();
        }
        if (metaSnapshot_) {
            batch.meta["world"] = MetaToStorage(meta_).dump();
        }
    }
    playerSnapshots_.clear();
    accountSnapshots_.clear();
    metaSnapshot_.reset();
    resetInTransaction_ = false;
    playersBeforeReset_.clear();
    accountsBeforeReset_.clear();
    transactionsAdded_.clear();
    inTransaction_ = false;
    return batch;
}

void World::Rollback() {
    if (resetInTransaction_) {
        players_ = std::move(playersBeforeReset_);
        accounts_ = std::move(accountsBeforeReset_);
        meta_ = metaBeforeReset_;
    } else {
        for (auto& [uid, before] : playerSnapshots_) {
            if (before) {
                players_[uid] = std::move(*before);
            } else {
                // The player was created in this transaction, so undoing that means removing it.
                players_.erase(uid);
            }
        }
        for (auto& [uid, before] : accountSnapshots_) {
            if (before) {
                accounts_[uid] = std::move(*before);
            } else {
                accounts_.erase(uid);
            }
        }
        if (metaSnapshot_) {
            meta_ = *metaSnapshot_;
        }
    }
    playerSnapshots_.clear();
    accountSnapshots_.clear();
    metaSnapshot_.reset();
    resetInTransaction_ = false;
    playersBeforeReset_.clear();
    accountsBeforeReset_.clear();
    transactionsAdded_.clear();
    inTransaction_ = false;
    // The lookup tables are changed without snapshots, so they are derived anew from the restored
    // maps.
    RebuildIndexes();
}

const Player* World::FindPlayer(const std::string& uid) const {
    auto it = players_.find(uid);
    return it == players_.end() ? nullptr : &it->second;
}

Player* World::MutablePlayer(const std::string& uid) {
    auto it = players_.find(uid);
    if (it == players_.end()) {
        return nullptr;
    }
    // The snapshot must precede handing out the pointer, because writes made through it go
    // unnoticed here.
    Snapshot(uid);
    return &it->second;
}

Player& World::CreatePlayer(const std::string& uid) {
    Snapshot(uid);
    // An existing player with this uid is dropped, so the caller starts from default values and
    // not from leftovers.
    players_.erase(uid);
    Player& player = players_.try_emplace(uid).first->second;
    player.uid = uid;
    return player;
}

void World::DeletePlayer(const std::string& uid) {
    if (!players_.count(uid)) {
        return;
    }
    Snapshot(uid);
    // The transaction ids are listed only in the player, so their owner entries have to go before
    // the player does.
    for (const auto& [txId, tx] : players_[uid].transactions) {
        (void)tx;
        transactionOwners_.erase(txId);
    }
    players_.erase(uid);
}

const Account* World::FindAccount(const std::string& uid) const {
    auto it = accounts_.find(uid);
    return it == accounts_.end() ? nullptr : &it->second;
}

Account* World::MutableAccount(const std::string& uid) {
    auto it = accounts_.find(uid);
    if (it == accounts_.end()) {
        return nullptr;
    }
    SnapshotAccount(uid);
    return &it->second;
}

Account& World::CreateAccount(const std::string& uid) {
    SnapshotAccount(uid);
    accounts_.erase(uid);
    Account& account = accounts_.try_emplace(uid).first->second;
    account.uid = uid;
    account.createdMs = Now();
    return account;
}

void World::DeleteAccount(const std::string& uid) {
    auto it = accounts_.find(uid);
    if (it == accounts_.end()) {
        return;
    }
    SnapshotAccount(uid);
    // Without this, the index would still map the identity to a uid that has no account.
    for (const auto& identity : it->second.identities) {
        identityIndex_.erase({identity.provider, identity.userId});
    }
    accounts_.erase(it);
}

const Account* World::FindAccountByIdentity(const std::string& provider, const std::string& userId) const {
    auto it = identityIndex_.find({provider, userId});
    return it == identityIndex_.end() ? nullptr : FindAccount(it->second);
}

// A pair that is already indexed moves to the new uid. The account's identities must hold the pair
// as well, because a rebuild reads only those.
void World::IndexIdentity(const std::string& provider, const std::string& userId, const std::string& uid) {
    identityIndex_[{provider, userId}] = uid;
}

const std::string* World::TransactionOwner(const std::string& transactionId) const {
    auto it = transactionOwners_.find(transactionId);
    return it == transactionOwners_.end() ? nullptr : &it->second;
}

// The player's own transactions must also hold the id, or the owner is forgotten at the next
// rebuild.
void World::RecordTransaction(const std::string& transactionId, const std::string& uid) {
    transactionOwners_[transactionId] = uid;
    transactionsAdded_.push_back(transactionId);
}

void World::RebuildIndexes() {
    identityIndex_.clear();
    for (const auto& [uid, account] : accounts_) {
        for (const auto& identity : account.identities) {
            identityIndex_[{identity.provider, identity.userId}] = uid;
        }
    }
    transactionOwners_.clear();
    for (const auto& [uid, player] : players_) {
        for (const auto& [txId, tx] : player.transactions) {
            (void)tx;
            transactionOwners_[txId] = uid;
        }
    }
}

// Replaces players and accounts with the stored ones without taking snapshots, so a following
// Commit writes only what was added here, such as new bots or a fresh meta.
void World::Load(const StoredWorld& stored) {
    players_.clear();
    accounts_.clear();
    for (const auto& [uid, text] : stored.players) {
        // The last argument turns exceptions off: bad text gives a discarded value, and the error
        // below can name the uid.
        json document = json::parse(text, nullptr, false);
        if (document.is_discarded()) {
            throw std::runtime_error("stored player " + uid + " is not JSON");
        }
        players_[uid] = PlayerFromStorage(document);
        // The storage key decides the uid, whatever the document holds.
        players_[uid].uid = uid;
    }
    for (const auto& [uid, text] : stored.accounts) {
        json document = json::parse(text, nullptr, false);
        if (document.is_discarded()) {
            throw std::runtime_error("stored account " + uid + " is not JSON");
        }
        accounts_[uid] = AccountFromStorage(document);
        accounts_[uid].uid = uid;
    }
    auto meta = stored.meta.find("world");
    if (meta != stored.meta.end()) {
        json document = json::parse(meta->second, nullptr, false);
        if (document.is_discarded()) {
            throw std::runtime_error("stored world state is not JSON");
        }
        meta_ = MetaFromStorage(document);
    } else {
        NewWorld();
    }
    // Bots added to the configuration since the database was written join the world.
    CreateBots();
    RebuildIndexes();
}

void World::Reset() {
    if (!inTransaction_) {
        throw std::logic_error("change outside a transaction");
    }
    // A second reset in the same transaction skips this, so the state from before the first one is
    // kept.
    if (!resetInTransaction_) {
        // Keep what the transaction started from, so that a rollback restores it.
        for (auto& [uid, before] : playerSnapshots_) {
            if (before) {
                players_[uid] = *before;
            } else {
                players_.erase(uid);
            }
        }
        for (auto& [uid, before] : accountSnapshots_) {
            if (before) {
                accounts_[uid] = *before;
            } else {
                accounts_.erase(uid);
            }
        }
        // The loops above have undone the changes made so far, so these copies are the world as it
        // was at Begin.
        playersBeforeReset_ = players_;
        accountsBeforeReset_ = accounts_;
        metaBeforeReset_ = metaSnapshot_ ? *metaSnapshot_ : meta_;
        playerSnapshots_.clear();
        accountSnapshots_.clear();
        metaSnapshot_.reset();
        // Set before the new world is built, so that NewWorld and CreatePlayer take no snapshots
        // of it.
        resetInTransaction_ = true;
    }
    players_.clear();
    accounts_.clear();
    forcedSpins_.clear();
    forcedLootIndices_.clear();
    NewWorld();
    CreateBots();
    RebuildIndexes();
}

void World::NewWorld() {
    // Within a plain transaction the old meta is saved first, so that Commit writes the new one
    // and Rollback can return to the old.
    if (inTransaction_ && !resetInTransaction_ && !metaSnapshot_) {
        metaSnapshot_ = meta_;
    }
    meta_ = WorldMeta{};
    meta_.createdMs = Now();
    meta_.challengeId = config_.challenge.id;
    meta_.challengeBundleId = config_.challenge.bundleId;
    meta_.challengeStartMs = meta_.createdMs;
    // Seconds become milliseconds: 604800 seconds give an end 604800000 after the start.
    meta_.challengeEndMs = meta_.createdMs + config_.challenge.durationSeconds * 1000;
}

void World::CreateBots() {
    for (const auto& info : config_.bots) {
        // A bot that is already in the world keeps its state, even if its configured values have
        // changed.
        if (players_.count(info.uid)) {
            continue;
        }
        Player& bot = CreatePlayer(info.uid);
        bot.bot = true;
        // Runs before the configured values are assigned, so that they replace whatever it sets in
        // the same fields.
        InitPlayer(bot);
        bot.displayName = info.displayName;
        bot.nameSet = true;
        bot.profileImageUrl = info.profileImageUrl;
        bot.gold = info.gold;
        bot.shields = std::min(info.shields, bot.maxShields);
        bot.xp = info.xp;
        SetCovel(bot, info.covelIndex);
        // Progress is matched to buildings by position. Surplus values are ignored, and buildings
        // without a value stay as they are.
        for (std::size_t i = 0; i < bot.buildings.size() && i < info.progress.size(); ++i) {
            bot.buildings[i].progress = info.progress[i];
        }
        // The covels before the current one count as completed: index 3 adds those at 0, 1 and 2.
        for (int i = 0; i < info.covelIndex; ++i) {
            bot.completedCovels.push_back(config_.Covel(i).id);
        }
        bot.nextAttackUid.clear();
        bot.nextLootUid.clear();
    }
}

}  // namespace Tovu::TestServer
