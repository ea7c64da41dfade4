#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "covel/interfaces/ICovelService.h"
#include "engine/async/Promise.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "server/data/NextLootTargetData.h"
#include "server/dictionary/DictionaryConfig.h"
#include "server/models/ClaimableRewardsListModel.h"
#include "server/models/CovelsMapConfig.h"
#include "server/models/NextLootModel.h"
#include "server/models/UserModel.h"

namespace Tovu::Covel {

// The covel service: answers questions about covels by map position and pack id, and decides which covel's
// packs are loaded or cached when. It reads the player's state (current covel, map list, claimable rewards,
// next loot target) and never writes it; the covel asset service does the loading.
//
//   resources/CovelService.json: {"$type": "CovelService"} and optionally the resource paths of its
//   references ("userModel", "claimableRewardsModel", "nextLootTarget", "dictionaryConfig",
//   "toggleTopBarEvent", "covelsConfig"). Load() fills a reference the file leaves out with the shared
//   object of its default path (below).
//
// The new-covel rewards popup is not part of this build: ShowNewCovelRewardsIfNeeded resolves at once when
// nothing waits for a claim and otherwise fails with NotSupportedException. Main thread only.
class CovelService : public Engine::Object, public Services::ICovelService {
public:
    static constexpr const char* Path = "CovelService";
    static constexpr const char* kTypeName = "CovelService";
    static constexpr const char* SuperCovelAssetPath = "SuperCovelAssetsConfig";
    static constexpr const char* kCannotCacheMessage = "Could not cache covel with bundle id: ";
    static constexpr const char* kRewardsPopupMissing =
        "The new-covel rewards popup is not built yet: a covel-complete reward waits for its claim";
    static constexpr const char* kNotOnMapMessage =
        "The player's current covel is not on the map: there is no covel to switch to";
    static constexpr const char* kCovelNamesContext = "CovelNames";

    // Default shared paths of the references.
    static constexpr const char* kUserModelPath = "Models/UserModel";
    static constexpr const char* kClaimableRewardsPath = "Models/ClaimableRewardsListModel";
    static constexpr const char* kNextLootPath = "Models/NextLootModel";
    static constexpr const char* kDictionaryPath = "DictionaryConfig";

    // ---- Set on the asset.
    std::shared_ptr<Rewards::ClaimableRewardsListModel> claimableRewardsModel;
    // The player; when not set, the shared "Models/UserModel" once its owner has made it (never made here).
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<User::NextLootModel> nextLootTarget;
    std::shared_ptr<Dictionary::DictionaryConfig> dictionaryConfig;
    std::shared_ptr<Core::Events::GameEventArg> toggleTopBarEvent;
    // The map list; the user model's own when not set.
    std::shared_ptr<User::CovelsMapConfig> covelsConfig;

    // The asset at Path with its missing references filled in; null (with the database's log line) when
    // the resource is missing. Registers the asset kinds first.
    static std::shared_ptr<CovelService> Load();

    // ---- Lookups (positions are 0-based map positions).
    int ActiveCovelIndex() const override;
    int PreviousCovelIndex() const { return ActiveCovelIndex() - 1; }
    // The pack id of the active covel; empty when the active covel is not on the map.
    std::string CurrentCovelBundleId() const override;
    // Empty for a position outside the map or an id not on it.
    std::string GetCovelBundleId(int index) const;
    std::string GetCovelBundleId(const std::string& covelId) const override;
    // None when there is no covel after that position (-1 gives the first covel).
    std::optional<std::string> GetNextCovelBundleId(int covelIndex) const;
    // False for a position outside the map.
    bool IsSuperCovel(int covelIndex) const;
    // The covel's title from the text table ("CovelNames" by pack id); none when missing.
    std::optional<std::string> GetCovelTitle(int covelIndex) const;
    std::optional<std::string> GetCovelTitle(const std::string& covelBundleId) const;
    // Fresh lists in map order.
    std::vector<std::string> BundleIds() const;
    std::vector<std::string> CovelIds() const;

    // ---- Caching and switching; failures are logged, never thrown.
    void CacheCovel(const std::string& bundleId);
    void CacheCovel(int covelIndex);
    void CacheNextCovel() override;
    void PreloadCovels() override;
    Engine::Promise<> SwitchToCurrentCovelBuildings(bool unloadOldCovel) override;
    Engine::Promise<> SwitchToCurrentCovel(bool unloadOldCovel) override;
    Engine::Promise<> ShowNewCovelRewardsIfNeeded() override;
    void Dispose() override;

    // Whether PreloadCovels' subscription to the next loot target is on.
    bool IsFollowingLootTarget() const { return following_ != nullptr; }

private:
    // userModel, or the shared player model once it exists.
    std::shared_ptr<User::UserModel> Player() const;
    const CovelMapData* Map() const;
    void OnNextLootTargetUpdated(const User::NextLootTargetData& target);
    void CacheLootTargetCovel(const User::NextLootTargetData& target);

    // The model PreloadCovels subscribed to, so Dispose removes the handler from that same one.
    std::shared_ptr<User::NextLootModel> following_;
};

// Makes the "CovelService" asset kind (and the model kinds it refers to) known. Calling again changes
// nothing.
void RegisterCovelServiceAssetTypes(
    Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Covel
