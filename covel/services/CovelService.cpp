#include "covel/services/CovelService.h"

#include <utility>

#include "core/events/EventAssetTypes.h"
#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "core/variables/VariableAssetTypes.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "engine/data/JsonParseError.h"
#include "server/assets/CovelAssetsService.h"
#include "server/data/ClaimSource.h"

namespace Tovu::Covel {

using Assets::CovelAssetsService;
using Core::Error::TovuException;
using Core::Logger::TovuLogger;
using Engine::Promise;

namespace {

void ReadCovelServiceAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& service = static_cast<CovelService&>(asset);
    service.claimableRewardsModel =
        Engine::AssetReference::Read<Rewards::ClaimableRewardsListModel>(json, "claimableRewardsModel");
    service.userModel = Engine::AssetReference::Read<User::UserModel>(json, "userModel");
    service.nextLootTarget = Engine::AssetReference::Read<User::NextLootModel>(json, "nextLootTarget");
    service.dictionaryConfig =
        Engine::AssetReference::Read<Dictionary::DictionaryConfig>(json, "dictionaryConfig");
    service.toggleTopBarEvent =
        Engine::AssetReference::Read<Core::Events::GameEventArg>(json, "toggleTopBarEvent");
    service.covelsConfig = Engine::AssetReference::Read<User::CovelsMapConfig>(json, "covelsConfig");
}

void LogCacheFailure(const std::string& bundleId, const std::exception_ptr& e) {
    TovuLogger::Error(e, "Caching covel " + bundleId + " failed");
}

}  // namespace

std::shared_ptr<User::UserModel> CovelService::Player() const {
    return userModel ? userModel : Engine::AssetReference::IfPresent<User::UserModel>(kUserModelPath);
}

void RegisterCovelServiceAssetTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has("GameEventArg")) {
        Core::Events::RegisterEventAssetTypes(registry);
    }
    if (!registry.Has("DictionaryConfig")) {
        Dictionary::DictionaryConfig::RegisterAssetType(registry);
    }
    if (!registry.Has("ClaimableRewardsListModel")) {
        Core::RegisterVarType<Rewards::ClaimableRewardsListModel>(registry, "ClaimableRewardsListModel");
    }
    if (!registry.Has("NextLootModel")) {
        Core::RegisterVarType<User::NextLootModel>(registry, "NextLootModel");
    }
    if (!registry.Has("CovelsMapConfig")) {
        Core::RegisterVarType<User::CovelsMapConfig>(registry, "CovelsMapConfig");
    }
    if (!registry.Has(CovelService::kTypeName)) {
        registry.Register(
            CovelService::kTypeName, [] { return std::make_shared<CovelService>(); }, ReadCovelServiceAsset);
    }
}

std::shared_ptr<CovelService> CovelService::Load() {
    RegisterCovelServiceAssetTypes();
    auto service = Engine::AssetDatabase::Shared().Load<CovelService>(Path);
    if (!service) {
        return nullptr;
    }
    if (!service->userModel) {
        service->userModel = Engine::AssetReference::IfPresent<User::UserModel>(kUserModelPath);
    }
    if (!service->claimableRewardsModel) {
        service->claimableRewardsModel =
            Engine::AssetReference::Shared<Rewards::ClaimableRewardsListModel>(kClaimableRewardsPath);
    }
    if (!service->nextLootTarget) {
        service->nextLootTarget = Engine::AssetReference::Shared<User::NextLootModel>(kNextLootPath);
    }
    if (!service->dictionaryConfig) {
        service->dictionaryConfig =
            Engine::AssetReference::Shared<Dictionary::DictionaryConfig>(kDictionaryPath);
    }
    return service;
}

// ---------------------------------------------------------------------------------------------------------
// Lookups

const CovelMapData* CovelService::Map() const {
    if (covelsConfig) {
        return &covelsConfig->value;
    }
    const auto player = Player();
    if (player && player->mapConfig) {
        return &player->mapConfig->value;
    }
    return nullptr;
}

int CovelService::ActiveCovelIndex() const {
    const auto* map = Map();
    const auto player = Player();
    if (map == nullptr || !player) {
        return -1;
    }
    const std::string& id = player->ActiveCovelId();
    for (std::size_t i = 0; i < map->covels.size(); ++i) {
        if (map->covels[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string CovelService::CurrentCovelBundleId() const {
    return GetCovelBundleId(ActiveCovelIndex());
}

std::string CovelService::GetCovelBundleId(int index) const {
    const auto* map = Map();
    if (map == nullptr || index < 0 || static_cast<std::size_t>(index) >= map->covels.size()) {
        return {};
    }
    return map->covels[static_cast<std::size_t>(index)].bundleId;
}

std::string CovelService::GetCovelBundleId(const std::string& covelId) const {
    const auto* map = Map();
    if (map == nullptr) {
        return {};
    }
    for (const auto& item : map->covels) {
        if (item.id == covelId) {
            return item.bundleId;
        }
    }
    return {};
}

std::optional<std::string> CovelService::GetNextCovelBundleId(int covelIndex) const {
    const std::vector<std::string> ids = BundleIds();
    const long long next = static_cast<long long>(covelIndex) + 1;
    if (next < 0 || next >= static_cast<long long>(ids.size())) {
        return std::nullopt;
    }
    return ids[static_cast<std::size_t>(next)];
}

bool CovelService::IsSuperCovel(int covelIndex) const {
    const auto* map = Map();
    if (map == nullptr || covelIndex < 0 || static_cast<std::size_t>(covelIndex) >= map->covels.size()) {
        return false;
    }
    return map->covels[static_cast<std::size_t>(covelIndex)].isSuper;
}

std::optional<std::string> CovelService::GetCovelTitle(int covelIndex) const {
    const std::string bundleId = GetCovelBundleId(covelIndex);
    if (bundleId.empty()) {
        return std::nullopt;
    }
    return GetCovelTitle(bundleId);
}

std::optional<std::string> CovelService::GetCovelTitle(const std::string& covelBundleId) const {
    if (!dictionaryConfig) {
        return std::nullopt;
    }
    return dictionaryConfig->GetValue(kCovelNamesContext, covelBundleId);
}

std::vector<std::string> CovelService::BundleIds() const {
    const auto* map = Map();
    return map != nullptr ? map->CovelBundleIds() : std::vector<std::string>{};
}

std::vector<std::string> CovelService::CovelIds() const {
    std::vector<std::string> ids;
    if (const auto* map = Map()) {
        ids.reserve(map->covels.size());
        for (const auto& item : map->covels) {
            ids.push_back(item.id);
        }
    }
    return ids;
}

// ---------------------------------------------------------------------------------------------------------
// Caching and switching

void CovelService::CacheCovel(const std::string& bundleId) {
    if (bundleId.empty()) {
        TovuLogger::Error(std::make_exception_ptr(TovuException(kCannotCacheMessage + bundleId)));
        return;
    }
    CovelAssetsService::CacheCovel(bundleId).Catch(
        [bundleId](const std::exception_ptr& e) { LogCacheFailure(bundleId, e); });
}

void CovelService::CacheCovel(int covelIndex) {
    CacheCovel(GetCovelBundleId(covelIndex));
}

void CovelService::CacheNextCovel() {
    const auto next = GetNextCovelBundleId(ActiveCovelIndex());
    if (!next) {
        return;
    }
    CacheCovel(*next);
}

void CovelService::CacheLootTargetCovel(const User::NextLootTargetData& target) {
    CacheCovel(target.covel ? GetCovelBundleId(target.covel->id) : std::string());
}

void CovelService::OnNextLootTargetUpdated(const User::NextLootTargetData& target) {
    CacheLootTargetCovel(target);
}

void CovelService::PreloadCovels() {
    if (nextLootTarget && nextLootTarget->value.IsValid()) {
        CacheLootTargetCovel(nextLootTarget->value);
    }
    std::vector<std::optional<std::string>> mapIds;
    for (const auto& id : BundleIds()) {
        mapIds.emplace_back(id);
    }
    CovelAssetsService::CacheMapBundles(mapIds, false).Catch([](const std::exception_ptr& e) {
        TovuLogger::Error(e, "Preloading the map packs failed");
    });
    // A second preload without Dispose in between must not cache every target twice.
    Dispose();
    if (nextLootTarget) {
        following_ = nextLootTarget;
        following_->Updated.Add(this, &CovelService::OnNextLootTargetUpdated);
    }
}

void CovelService::Dispose() {
    if (following_) {
        following_->Updated.Remove(this, &CovelService::OnNextLootTargetUpdated);
        following_.reset();
    }
}

Promise<> CovelService::SwitchToCurrentCovelBuildings(bool unloadOldCovel) {
    if (unloadOldCovel && CovelAssetsService::CurrentCovelBundleId()) {
        CovelAssetsService::UnloadCurrentCovel();
    }
    const std::string bundleId = CurrentCovelBundleId();
    if (bundleId.empty()) {
        TovuLogger::Error(kNotOnMapMessage);
        return Promise<>::Resolved();
    }
    return CovelAssetsService::LoadCovelBuildings(bundleId, true)
        .Catch([bundleId](const std::exception_ptr& e) {
            TovuLogger::Error(e, "Switching to the buildings of covel " + bundleId + " failed");
        });
}

Promise<> CovelService::SwitchToCurrentCovel(bool unloadOldCovel) {
    if (unloadOldCovel && CovelAssetsService::CurrentCovelBundleId()) {
        CovelAssetsService::UnloadCurrentCovel();
    }
    const std::string bundleId = CurrentCovelBundleId();
    if (bundleId.empty()) {
        TovuLogger::Error(kNotOnMapMessage);
        return Promise<>::Resolved();
    }
    return CovelAssetsService::LoadCovel(bundleId, true).Catch([bundleId](const std::exception_ptr& e) {
        TovuLogger::Error(e, "Switching to covel " + bundleId + " failed");
    });
}

Promise<> CovelService::ShowNewCovelRewardsIfNeeded() {
    if (!claimableRewardsModel ||
        claimableRewardsModel->GetBySource(Rewards::ClaimSource::CovelComplete) == nullptr) {
        return Promise<>::Resolved();
    }
    return Promise<>::Rejected(Engine::NotSupportedException(kRewardsPopupMissing));
}

}  // namespace Tovu::Covel
