/*
 * Works out the album's state from remote configuration and the player's covel number, refreshes
 * the album text table and caches the set packs. Load builds the service from its asset and fills
 * the missing references, so the other methods normally find their models set, though those that
 * use them still check for null. Most queries go through Config, which asks the configuration
 * service anew each time, so two calls in a row can differ if the remote value changes between
 * them. LoadConfigs has to succeed, or an earlier saved table be loaded, before the name lookups
 * can return texts.
 */
#include "collectibles/services/CollectiblesService.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/variables/VariableAssetTypes.h"
#include "covel/interfaces/ICovelService.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "engine/data/JsonParseError.h"
#include "engine/data/PathValidator.h"
#include "server/assets/CovelAssetsService.h"
#include "server/config/IConfigService.h"
#include "server/data/ClaimSource.h"

namespace Tovu::Collectibles {

using Services::IConfigService;
using Services::ICovelService;
using Services::ServiceLocator;

using Collectibles::CollectiblesServiceState;
using Core::Logger::TovuLogger;
using Engine::Promise;

namespace {

// The cast relies on this reader being registered together with the factory that makes a
// CollectiblesService. A configKey that is absent or not a string leaves the member's default in
// place.
void ReadServiceAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& service = static_cast<CollectiblesService&>(asset);
    if (const auto* key = Engine::Detail::FindMember(json, "configKey"); key != nullptr && key->is_string()) {
        service.configKey = key->get<std::string>();
    }
    service.dictionaryConfig =
        Engine::AssetReference::Read<Dictionary::DictionaryConfig>(json, "dictionaryConfig");
    service.claimableRewardsModel =
        Engine::AssetReference::Read<Rewards::ClaimableRewardsListModel>(json, "claimableRewardsModel");
    service.albumModel = Engine::AssetReference::Read<Collectibles::AlbumModel>(json, "albumModel");
    service.packsModel = Engine::AssetReference::Read<Collectibles::PacksModel>(json, "packsModel");
    service.tokensModel = Engine::AssetReference::Read<Collectibles::TokensModel>(json, "tokensModel");
}

std::shared_ptr<IConfigService> Configuration() {
    return ServiceLocator::TryGetS<IConfigService>();
}

}  // namespace

// Each kind is checked by itself, since other code may already have registered some of them. The
// referenced kinds come before the service, whose reader resolves references to them.
void RegisterCollectiblesServiceAssetTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has("DictionaryConfig")) {
        Dictionary::DictionaryConfig::RegisterAssetType(registry);
    }
    if (!registry.Has("ClaimableRewardsListModel")) {
        Core::RegisterVarType<Rewards::ClaimableRewardsListModel>(registry, "ClaimableRewardsListModel");
    }
    if (!registry.Has("AlbumModel")) {
        Core::RegisterVarType<Collectibles::AlbumModel>(registry, "AlbumModel");
    }
    if (!registry.Has("PacksModel")) {
        Core::RegisterVarType<Collectibles::PacksModel>(registry, "PacksModel");
    }
    if (!registry.Has("TokensModel")) {
        Core::RegisterVarType<Collectibles::TokensModel>(registry, "TokensModel");
    }
    if (!registry.Has(CollectiblesService::kTypeName)) {
        registry.Register(
            CollectiblesService::kTypeName, [] { return std::make_shared<CollectiblesService>(); },
            ReadServiceAsset);
    }
}

std::shared_ptr<CollectiblesService> CollectiblesService::Load() {
    RegisterCollectiblesServiceAssetTypes();
    auto service = Engine::AssetDatabase::Shared().Load<CollectiblesService>(Path);
    // Without the asset there is nothing to fill in, so the caller gets null and must check for
    // it.
    if (!service) {
        return nullptr;
    }
    // Only references left empty by the asset are filled, so a path named there takes precedence
    // over the default.
    if (!service->dictionaryConfig) {
        service->dictionaryConfig =
            Engine::AssetReference::Shared<Dictionary::DictionaryConfig>(kDictionaryPath);
    }
    // The album table keeps its saved copy apart from the main table's.
    service->dictionaryConfig->storedSettingsKey = Dictionary::DictionaryConfig::CardsStoredSettingsKey;
    if (!service->claimableRewardsModel) {
        service->claimableRewardsModel =
            Engine::AssetReference::Shared<Rewards::ClaimableRewardsListModel>(kClaimableRewardsPath);
    }
    if (!service->albumModel) {
        service->albumModel = Engine::AssetReference::Shared<Collectibles::AlbumModel>(kAlbumModelPath);
    }
    if (!service->packsModel) {
        service->packsModel = Engine::AssetReference::Shared<Collectibles::PacksModel>(kPacksModelPath);
    }
    if (!service->tokensModel) {
        service->tokensModel = Engine::AssetReference::Shared<Collectibles::TokensModel>(kTokensModelPath);
    }
    return service;
}

void CollectiblesService::LoadConfigs() {
    const auto config = Configuration();
    if (!config || !dictionaryConfig) {
        return;
    }
    const std::string text = config->GetStringValue(kCardsDictionaryKey);
    // An empty text means there is nothing new, and returning here keeps it from replacing the
    // table or its saved copy.
    if (text.empty()) {
        return;
    }
    try {
        dictionaryConfig->LoadFromJson(text);
    } catch (...) {
        TovuLogger::Error(std::current_exception(), std::string(kBadTextsMessage));
        // Leaves before the save below, so a text that fails to read cannot overwrite the saved
        // copy.
        return;
    }
    // Set again right before saving: a table made elsewhere starts with the main table's key.
    dictionaryConfig->storedSettingsKey = Dictionary::DictionaryConfig::CardsStoredSettingsKey;
    dictionaryConfig->SaveToStoredSettings();
}

std::optional<Collectibles::CollectiblesConfigData> CollectiblesService::Config() const {
    const auto config = Configuration();
    if (!config) {
        return std::nullopt;
    }
    return config->GetValue<Collectibles::CollectiblesConfigData>(configKey);
}

// The covel index counts from zero and the configured thresholds are compared with this number, so
// index 4 gives 5. The 0 for a missing service lies below any positive threshold.
int CollectiblesService::CovelNumber() const {
    const auto covels = ServiceLocator::TryGetS<ICovelService>();
    return covels ? covels->ActiveCovelIndex() + 1 : 0;
}

// With visibleAtIndex 3 and unlocksAtIndex 5, number 2 is Invisible, 3 and 4 are Locked, and 5 or
// more is Active.
CollectiblesServiceState CollectiblesService::GetState() const {
    const auto config = Config();
    if (!config || !config->isEnabled) {
        return CollectiblesServiceState::Disabled;
    }
    const int n = CovelNumber();
    // Tested before the unlock threshold, so visibility wins if the two are configured the other
    // way round: with visible at 4 and unlock at 2, number 3 is still Invisible.
    if (n < config->visibleAtIndex) {
        return CollectiblesServiceState::Invisible;
    }
    if (n >= config->unlocksAtIndex) {
        return CollectiblesServiceState::Active;
    }
    return CollectiblesServiceState::Locked;
}

bool CollectiblesService::ShouldShowWelcomeScreen() const {
    if (GetState() != CollectiblesServiceState::Active || !claimableRewardsModel) {
        return false;
    }
    const auto& entries = claimableRewardsModel->value;
    // Both conditions must hold for the same entry; a welcome pack without a token does not
    // combine with another reward's token.
    return std::any_of(entries.begin(), entries.end(), [](const Rewards::ClaimableRewards& e) {
        return e.source == Rewards::ClaimSource::WelcomePack && !e.claimToken.empty();
    });
}

Promise<> CollectiblesService::CacheBundles() {
    // Checks the switch directly instead of calling GetState, so packs are cached while the album
    // is still Invisible or Locked, and no covel service is needed.
    const auto config = Config();
    if (!config || !config->isEnabled) {
        return Promise<>::Resolved();
    }
    // The set ids come from remote configuration and become pack paths: only well-formed ones are fetched.
    std::vector<std::string> ids;
    for (const auto& id : config->FullBundleIds()) {
        // A bad id is dropped by itself and the remaining packs are still cached, in their
        // configured order.
        if (Engine::PathValidator::IsValid(id)) {
            ids.push_back(id);
        } else {
            TovuLogger::Error("Skipping an album pack with an invalid name: " + id);
        }
    }
    return Assets::CovelAssetsService::CacheBundlesInSequence(&ids, true)
        .Catch([](const std::exception_ptr& e) { TovuLogger::Error(e, std::string(kCacheFailedMessage)); });
}

// This and the next two getters each fetch the configuration separately; code that needs several
// values from one consistent state should call Config once. The defaults do not show whether a
// configuration was found.
int CollectiblesService::UnlocksAtIndex() const {
    return Config().value_or(Collectibles::CollectiblesConfigData{}).unlocksAtIndex;
}

int CollectiblesService::AlbumVisibleSetsAmount() const {
    return Config().value_or(Collectibles::CollectiblesConfigData{}).visibleSetsAmount;
}

bool CollectiblesService::IsTokenSupported() const {
    return Config().value_or(Collectibles::CollectiblesConfigData{}).isTokenSupported;
}

// Set "a1" and card "c7" give "a1/Textures/c7". The ids are joined as they are, without a check
// that they are valid or that the resource exists.
std::string CollectiblesService::GetCardResourcePath(const std::string& setId, const std::string& cardId) {
    return setId + "/Textures/" + cardId;
}

std::string CollectiblesService::GetSetResourcePath(const std::string& setId) {
    return setId + "/Prefabs/Set";
}

// The match is exact and case-sensitive, so "Small" gives the empty path; callers should test for
// that before loading.
std::string CollectiblesService::GetPackResourcePath(const std::string& packType) {
    if (packType == "small") {
        return "RewardPacks/SilverRewardPack";
    }
    if (packType == "medium") {
        return "RewardPacks/GoldRewardPack";
    }
    if (packType == "large") {
        return "RewardPacks/PlatRewardPack";
    }
    return {};
}

// The context keeps set names apart from card names, so a set and a card may share an id in the
// one table.
std::optional<std::string> CollectiblesService::GetSetName(const std::string& setId) const {
    return dictionaryConfig ? dictionaryConfig->GetValue(kSetNamesContext, setId) : std::nullopt;
}

std::optional<std::string> CollectiblesService::GetCardName(const std::string& cardId) const {
    return dictionaryConfig ? dictionaryConfig->GetValue(kCardNamesContext, cardId) : std::nullopt;
}

}  // namespace Tovu::Collectibles
