#pragma once

#include <memory>
#include <optional>
#include <string>

#include "collectibles/interfaces/ICollectiblesService.h"
#include "collectibles/services/AlbumModel.h"
#include "collectibles/services/PacksModel.h"
#include "collectibles/services/TokensModel.h"
#include "engine/async/Promise.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "server/config/CollectiblesConfigData.h"
#include "server/dictionary/DictionaryConfig.h"
#include "server/models/ClaimableRewardsListModel.h"

namespace Tovu::Collectibles {

// The card album service: the album's state from its remote configuration and the player's covel, the
// album text table, and the caching of the set packs. It reaches the configuration service and the covel
// service through the service locator when asked, so it works whatever their registration order.
//
//   resources/CollectiblesService.json: {"$type": "CollectiblesService", "configKey": "collectibles_config"}
//   and optionally the resource paths of "dictionaryConfig", "claimableRewardsModel", "albumModel",
//   "packsModel" and "tokensModel"; Load() fills what the file leaves out with the shared object of the
//   default path (below).
//
// The configuration is never cached: every query parses the remote value again. Main thread only.
class CollectiblesService : public Engine::Object, public Services::ICollectiblesService {
public:
    static constexpr const char* Path = "CollectiblesService";
    static constexpr const char* kTypeName = "CollectiblesService";
    static constexpr const char* kCardsDictionaryKey = "cards_dictionary";
    static constexpr const char* kBadTextsMessage =
        "The album texts of remote configuration \"cards_dictionary\" do not read; the saved copy is kept";
    static constexpr const char* kCacheFailedMessage = "Caching the album packs failed";
    static constexpr const char* kSetNamesContext = "SetNames";
    static constexpr const char* kCardNamesContext = "CardNames";

    static constexpr const char* kDictionaryPath = "CardsDictionaryConfig";
    static constexpr const char* kClaimableRewardsPath = "Models/ClaimableRewardsListModel";
    static constexpr const char* kAlbumModelPath = "Models/AlbumModel";
    static constexpr const char* kPacksModelPath = "Models/PacksModel";
    static constexpr const char* kTokensModelPath = "Models/TokensModel";

    // ---- Set on the asset.
    std::string configKey = "collectibles_config";
    // The album text table; saved under DictionaryConfig::CardsStoredSettingsKey.
    std::shared_ptr<Dictionary::DictionaryConfig> dictionaryConfig;
    std::shared_ptr<Rewards::ClaimableRewardsListModel> claimableRewardsModel;
    std::shared_ptr<Collectibles::AlbumModel> albumModel;
    std::shared_ptr<Collectibles::PacksModel> packsModel;
    std::shared_ptr<Collectibles::TokensModel> tokensModel;

    static std::shared_ptr<CollectiblesService> Load();

    // Reads the remote text "cards_dictionary"; when it is not empty, fills the album text table from it and
    // saves the table. An empty text leaves the table; a text that does not read is logged and leaves the
    // table and its saved copy as they were.
    void LoadConfigs() override;
    // Disabled without a readable configuration or when it is switched off; else by the covel number:
    // below visibleAtIndex Invisible, from unlocksAtIndex Active, Locked in between.
    Collectibles::CollectiblesServiceState GetState() const override;
    bool ShouldShowWelcomeScreen() const override;
    // Unless the album is disabled, caches the set packs one after another and unloads them; the promise
    // always resolves (failures are logged).
    Engine::Promise<> CacheBundles() override;

    // The parsed configuration; none when it is missing or does not read.
    std::optional<Collectibles::CollectiblesConfigData> Config() const;
    // The covel service's active position plus one (0 when there is no covel service or no active covel).
    int CovelNumber() const;
    // Configuration values; they need a readable configuration (the defaults otherwise).
    int UnlocksAtIndex() const;
    int AlbumVisibleSetsAmount() const;
    bool IsTokenSupported() const;

    // Built-in resource paths of the album art.
    static std::string GetCardResourcePath(const std::string& setId, const std::string& cardId);
    static std::string GetSetResourcePath(const std::string& setId);
    // "RewardPacks/SilverRewardPack", ".../GoldRewardPack", ".../PlatRewardPack" for small, medium, large;
    // empty for any other type.
    static std::string GetPackResourcePath(const std::string& packType);
    // Texts of the album table; none when missing.
    std::optional<std::string> GetSetName(const std::string& setId) const;
    std::optional<std::string> GetCardName(const std::string& cardId) const;
};

// Makes the "CollectiblesService" asset kind (and the kinds it refers to) known. Calling again changes
// nothing.
void RegisterCollectiblesServiceAssetTypes(
    Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Collectibles
