#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/popups/IPopupService.h"
#include "covel/interfaces/ICovelService.h"
#include "covel/interfaces/SuperCovelAssets.h"
#include "covel/services/CovelCollectPopupData.h"
#include "engine/async/Promise.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Texture2D.h"
#include "server/data/NextLootTargetData.h"
#include "server/dictionary/DictionaryConfig.h"
#include "server/models/ClaimableRewardsListModel.h"
#include "server/models/CovelsMapConfig.h"
#include "server/models/NextLootModel.h"
#include "server/models/UserModel.h"

namespace Tovu::Covel {

// The covel service: answers questions about covels by map position and pack id, decides which covel's
// packs are loaded or cached when, and shows the popups of reaching a new covel. It reads the player's state
// (current covel, map list, claimable rewards, next loot target) and never writes it; the covel asset service
// does the loading.
//
//   resources/CovelService.json: {"$type": "CovelService"} and optionally the resource paths of its
//   references ("userModel", "claimableRewardsModel", "nextLootTarget", "dictionaryConfig",
//   "toggleTopBarEvent", "covelsConfig"). Load() fills a reference the file leaves out with the shared
//   object of its default path (below), and the popup service with the registered one.
//
// Lookups never index a position that is not on the map: a position outside it, or an id that is not on it,
// gives the empty answer with an error line, and the members built on it take their failure path (nothing
// cached or switched, no super-covel popup). The collect popups belong to the rewards side: the service
// describes them (CovelCollectPopupData) and `showCollectPopup`, given by the composition root, opens them.
// Main thread only.
class CovelService : public Engine::Object, public Services::ICovelService {
public:
    static constexpr const char* Path = "CovelService";
    static constexpr const char* kTypeName = "CovelService";
    static constexpr const char* SuperCovelAssetPath = "SuperCovelAssetsConfig";
    static constexpr const char* CovelViewAssetName = "CovelView";
    static constexpr const char* kCannotCacheMessage = "Could not cache covel with bundle id: ";
    static constexpr const char* kNotOnMapMessage =
        "The player's current covel is not on the map: there is no covel to switch to";
    static constexpr const char* kNoCollectPopup = "The covel service has no collect popup opener";
    static constexpr const char* kCovelNamesContext = "CovelNames";
    static constexpr const char* kCovelAndMapContext = "CovelAndMap";
    static constexpr const char* kNewCovelHeaderKey = "new_covel_header";
    static constexpr const char* kSuperCovelKey = "super_covel";
    static constexpr const char* kSuperCovelCompleteKey = "super_covel_complete";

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
    // The shared top-bar show/hide channel: raised with true before the super-covel-complete rewards.
    std::shared_ptr<Core::Events::GameEventArg> toggleTopBarEvent;
    // The map list; the user model's own when not set.
    std::shared_ptr<User::CovelsMapConfig> covelsConfig;

    // ---- Set by whoever makes the service (the bootstrapper; tests).
    // Shows the welcome popup; without one the welcome is logged and skipped.
    std::shared_ptr<Services::IPopupService> popupService;
    // Opens a collect popup and follows its promise; without one a waiting reward's popup is rejected with
    // InvalidOperationException(kNoCollectPopup).
    std::function<Engine::Promise<>(const CovelCollectPopupData&)> showCollectPopup;

    // The asset at Path with its missing references filled in; null (with the database's log line) when
    // the resource is missing. Registers the asset kinds first.
    static std::shared_ptr<CovelService> Load();

    // ---- Lookups (positions are 0-based map positions).
    int ActiveCovelIndex() const override;
    int PreviousCovelIndex() const override { return ActiveCovelIndex() - 1; }
    std::string CurrentCovelBundleId() const override;
    std::string GetCovelBundleId(int index) const override;
    std::string GetCovelBundleId(const std::string& covelId) const override;
    std::optional<std::string> GetNextCovelBundleId(int covelIndex) const override;
    bool IsSuperCovel(int covelIndex) const override;
    std::optional<std::string> GetCovelTitle(int covelIndex) const override;
    std::optional<std::string> GetCovelTitle(const std::string& covelBundleId) const override;
    std::vector<std::string> BundleIds() const override;
    std::vector<std::string> CovelIds() const override;

    // ---- Pack assets.
    Engine::Promise<std::shared_ptr<SuperCovelAssets>> GetSuperCovelsAssets(
        const std::string& bundleId) override;
    Engine::Promise<std::shared_ptr<Engine::Texture2D>> GetMapIconAsset(const std::string& covelId) override;
    Engine::Promise<std::shared_ptr<ICovelViewTemplate>> GetCurrentCovelView() override;

    // ---- Caching and switching; failures are logged, never thrown.
    void CacheCovel(const std::string& bundleId);
    void CacheCovel(int covelIndex) override;
    void CacheNextCovel() override;
    void PreloadCovels() override;
    Engine::Promise<> SwitchToCurrentCovelBuildings(bool unloadOldCovel) override;
    Engine::Promise<> SwitchToCurrentCovel(bool unloadOldCovel) override;
    void Dispose() override;

    // ---- Popups.
    Engine::Promise<> ShowNewCovelRewardsIfNeeded() override;
    Engine::Promise<> ShowSuperCovelCompleteRewardsIfNeeded(int covelIndex) override;
    Engine::Promise<> ShowSuperCovelWelcomePopupIfNeeded() override;

    // Whether PreloadCovels' subscription to the next loot target is on.
    bool IsFollowingLootTarget() const { return following_ != nullptr; }

private:
    // userModel, or the shared player model once it exists.
    std::shared_ptr<User::UserModel> Player() const;
    const CovelMapData* Map() const;
    // The item at a position / with an id; null, with an error line naming `caller`, when it is not on the
    // map.
    const MapItemData* ItemAt(int index, const char* caller) const;
    const MapItemData* ItemWithId(const std::string& covelId, const char* caller) const;
    // The text of a key in a context; empty when missing.
    std::string Text(const char* context, const char* key) const;
    bool HasClaimable(const char* source) const;
    // showCollectPopup(data), or the rejection of a service that has none.
    Engine::Promise<> OpenCollectPopup(const CovelCollectPopupData& data) const;
    void OnNextLootTargetUpdated(const User::NextLootTargetData& target);
    void CacheLootTargetCovel(const User::NextLootTargetData& target);

    // The model PreloadCovels subscribed to, so Dispose removes the handler from that same one.
    std::shared_ptr<User::NextLootModel> following_;
};

// Makes the "CovelService" asset kind (and the model kinds it refers to) and the "SuperCovelAssets" kind of
// the covel packs known. Calling again changes nothing.
void RegisterCovelServiceAssetTypes(
    Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Covel
