/*
 * Turns the player's state and the map list into answers about covels, and uses those answers to
 * start pack loads and open popups. Nearly everything rests on Map() and ActiveCovelIndex():
 * positions become map items, items give pack ids, and the pack ids go to CovelAssetsService.
 * Load() builds the service from its asset and fills in references; PreloadCovels() starts
 * following the next loot target and Dispose() ends that. Asynchronous steps capture copies of
 * what they need, so they do not depend on the service's fields when they run.
 */
#include "covel/services/CovelService.h"

#include <utility>

#include "core/events/EventAssetTypes.h"
#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/variables/VariableAssetTypes.h"
#include "covel/popups/SuperCovelWelcomePopup.h"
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

// The cast holds because this reader is registered together with the factory that makes a
// CovelService. The popup service and the collect popup opener are not read from JSON; they come
// from Load() or from the service's owner.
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

// Looked up again on each call while userModel is unset, so a player model made after this service
// was loaded is still found.
std::shared_ptr<User::UserModel> CovelService::Player() const {
    return userModel ? userModel : Engine::AssetReference::IfPresent<User::UserModel>(kUserModelPath);
}

// Each kind is tested by name first, so a registry that another part has already filled keeps its
// entries. The name "GameEventArg" stands in for the whole group of event kinds: if it is present,
// none of that group is registered here.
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
    if (!registry.Has(SuperCovelAssets::kTypeName)) {
        registry.Register<SuperCovelAssets>(SuperCovelAssets::kTypeName);
    }
    if (!registry.Has(CovelService::kTypeName)) {
        registry.Register(
            CovelService::kTypeName, [] { return std::make_shared<CovelService>(); }, ReadCovelServiceAsset);
    }
}

std::shared_ptr<CovelService> CovelService::Load() {
    // The kinds must be known before the database reads the asset, since its "$type" and its
    // references are resolved through them.
    RegisterCovelServiceAssetTypes();
    auto service = Engine::AssetDatabase::Shared().Load<CovelService>(Path);
    if (!service) {
        return nullptr;
    }
    // IfPresent may leave this null, which is acceptable because Player() repeats the lookup
    // later. The other models below use Shared. The top-bar event and covelsConfig get no default:
    // the first is skipped when null, and Map() falls back to the player's list for the second.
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
    if (!service->popupService) {
        service->popupService = Services::ServiceLocator::TryGetS<Services::IPopupService>();
    }
    return service;
}

// ---------------------------------------------------------------------------------------------------------
// Lookups

const CovelMapData* CovelService::Map() const {
    // A covelsConfig that is set wins even when its list is empty; the player's list is used only
    // when there is no such config. The result points into the config's value, so use it at once
    // and do not keep it across a model update.
    if (covelsConfig) {
        return &covelsConfig->value;
    }
    const auto player = Player();
    if (player && player->mapConfig) {
        return &player->mapConfig->value;
    }
    return nullptr;
}

const MapItemData* CovelService::ItemAt(int index, const char* caller) const {
    const auto* map = Map();
    // With three covels the positions 0 to 2 pass. The -1 that ActiveCovelIndex() gives for an
    // unknown covel fails here, so callers can pass it on unchecked and get null with an error
    // line.
    if (map == nullptr || index < 0 || static_cast<std::size_t>(index) >= map->covels.size()) {
        TovuLogger::Error(std::string(caller) + ": no covel at map position " + std::to_string(index));
        return nullptr;
    }
    return &map->covels[static_cast<std::size_t>(index)];
}

const MapItemData* CovelService::ItemWithId(const std::string& covelId, const char* caller) const {
    if (const auto* map = Map()) {
        // If an id occurs twice, the first item on the map is used, as in ActiveCovelIndex().
        for (const auto& item : map->covels) {
            if (item.id == covelId) {
                return &item;
            }
        }
    }
    TovuLogger::Error(std::string(caller) + ": covel " + covelId + " is not on the map");
    return nullptr;
}

// Gives -1 without logging when there is no map, no player or no match. The error line comes from
// ItemAt once a caller uses that position.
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
    const MapItemData* item = ItemAt(ActiveCovelIndex(), "CurrentCovelBundleId");
    return item != nullptr ? item->bundleId : std::string();
}

std::string CovelService::GetCovelBundleId(int index) const {
    const MapItemData* item = ItemAt(index, "GetCovelBundleId");
    return item != nullptr ? item->bundleId : std::string();
}

std::string CovelService::GetCovelBundleId(const std::string& covelId) const {
    const MapItemData* item = ItemWithId(covelId, "GetCovelBundleId");
    return item != nullptr ? item->bundleId : std::string();
}

std::optional<std::string> CovelService::GetNextCovelBundleId(int covelIndex) const {
    const std::vector<std::string> ids = BundleIds();
    // Adding in long long keeps the largest int from overflowing. With ids {"a", "b"}, index 0
    // gives "b" and index 1 gives nullopt, because the last covel has no next one. That is an
    // ordinary result, so nothing is logged.
    const long long next = static_cast<long long>(covelIndex) + 1;
    if (next < 0 || next >= static_cast<long long>(ids.size())) {
        return std::nullopt;
    }
    return ids[static_cast<std::size_t>(next)];
}

// False also covers a position that is not on the map, so the super-covel paths are not taken for
// an unknown covel.
bool CovelService::IsSuperCovel(int covelIndex) const {
    const MapItemData* item = ItemAt(covelIndex, "IsSuperCovel");
    return item != nullptr && item->isSuper;
}

std::optional<std::string> CovelService::GetCovelTitle(int covelIndex) const {
    const MapItemData* item = ItemAt(covelIndex, "GetCovelTitle");
    if (item == nullptr) {
        return std::nullopt;
    }
    // The title is keyed by pack id, not by covel id, hence the step through the map item.
    return GetCovelTitle(item->bundleId);
}

std::optional<std::string> CovelService::GetCovelTitle(const std::string& covelBundleId) const {
    if (!dictionaryConfig) {
        return std::nullopt;
    }
    // Takes the entry's value, whereas the welcome popup shows the description of the same entry.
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
    // Failed lookups arrive here as an empty id, so the overload by position and the loot target
    // path need no check of their own. The exception is only wrapped for the log and is not
    // thrown.
    if (bundleId.empty()) {
        TovuLogger::Error(std::make_exception_ptr(TovuException(kCannotCacheMessage + bundleId)));
        return;
    }
    // The id is captured by value, because the load can fail after the caller's string is gone.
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
    // A target without a covel gives an empty id, which CacheCovel logs and drops.
    CacheCovel(target.covel ? GetCovelBundleId(target.covel->id) : std::string());
}

void CovelService::OnNextLootTargetUpdated(const User::NextLootTargetData& target) {
    CacheLootTargetCovel(target);
}

void CovelService::PreloadCovels() {
    // The current target is cached here; the subscription made at the end handles later updates.
    if (nextLootTarget && nextLootTarget->value.IsValid()) {
        CacheLootTargetCovel(nextLootTarget->value);
    }
    // CacheMapBundles takes optional ids, so the plain list is converted first. Each entry made
    // here has a value.
    std::vector<std::optional<std::string>> mapIds;
    for (const auto& id : BundleIds()) {
        mapIds.emplace_back(id);
    }
    CovelAssetsService::CacheMapBundles(mapIds, false).Catch([](const std::exception_ptr& e) {
        TovuLogger::Error(e, "Preloading the map packs failed");
    });
    // A second preload without Dispose in between must not cache every target twice.
    Dispose();
    // Without a loot model following_ stays empty after the Dispose above, and
    // IsFollowingLootTarget() reports false.
    if (nextLootTarget) {
        following_ = nextLootTarget;
        following_->Updated.Add(this, &CovelService::OnNextLootTargetUpdated);
    }
}

void CovelService::Dispose() {
    // The handler was added with this object's pointer, so it has to be removed before the service
    // is destroyed. Calling again is harmless, because following_ is empty after the first call.
    if (following_) {
        following_->Updated.Remove(this, &CovelService::OnNextLootTargetUpdated);
        following_.reset();
    }
}

Promise<> CovelService::SwitchToCurrentCovelBuildings(bool unloadOldCovel) {
    // This asks the asset service which pack is loaded now; the method of the same name called
    // below gives the pack of the player's covel. The two can differ, and that difference is what
    // a switch settles.
    if (unloadOldCovel && CovelAssetsService::CurrentCovelBundleId()) {
        CovelAssetsService::UnloadCurrentCovel();
    }
    const std::string bundleId = CurrentCovelBundleId();
    if (bundleId.empty()) {
        TovuLogger::Error(kNotOnMapMessage);
        // Resolves instead of rejecting, so a caller that waits for the switch goes on. The Catch
        // below does the same for a failed load.
        return Promise<>::Resolved();
    }
    return CovelAssetsService::LoadCovelBuildings(bundleId, true)
        .Catch([bundleId](const std::exception_ptr& e) {
            TovuLogger::Error(e, "Switching to the buildings of covel " + bundleId + " failed");
        });
}

// Follows the same steps as SwitchToCurrentCovelBuildings but asks for LoadCovel, so a change to
// the unloading or the error handling usually belongs in both.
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

// ---------------------------------------------------------------------------------------------------------
// Pack assets

Promise<std::shared_ptr<SuperCovelAssets>> CovelService::GetSuperCovelsAssets(const std::string& bundleId) {
    // The asset has the same name in each super covel's pack, and bundleId picks the pack. A
    // failed load is passed on, so each caller decides whether to log it or hand it further.
    return CovelAssetsService::GetAsset<SuperCovelAssets>(SuperCovelAssetPath, Assets::CovelScope::Buildings,
                                                          bundleId);
}

Promise<std::shared_ptr<Engine::Texture2D>> CovelService::GetMapIconAsset(const std::string& covelId) {
    const MapItemData* item = ItemWithId(covelId, "GetMapIconAsset");
    if (item == nullptr) {
        // The promise is rejected, since a null texture could not tell the caller which covel was
        // unknown.
        return Promise<std::shared_ptr<Engine::Texture2D>>::Rejected(
            TovuException("No map icon: covel " + covelId + " is not on the map"));
    }
    return CovelAssetsService::GetMapIconAsset<Engine::Texture2D>(item->bundleId);
}

Promise<std::shared_ptr<ICovelViewTemplate>> CovelService::GetCurrentCovelView() {
    // The current pack, not the player's covel: the tutorial and the stories show covels of their own.
    return CovelAssetsService::GetAsset<Engine::Object>(CovelViewAssetName, Assets::CovelScope::Buildings)
        .Then([](const std::shared_ptr<Engine::Object>& asset) {
            // The asset is loaded as a plain Object and then cast across to the interface. A null
            // asset and one of another kind both give a null view, and the exception thrown for it
            // inside Then becomes a rejection.
            auto view = std::dynamic_pointer_cast<ICovelViewTemplate>(asset);
            if (!view) {
                throw TovuException(std::string("The current covel's pack has no covel view \"") +
                                    CovelViewAssetName + "\"");
            }
            return view;
        });
}

// ---------------------------------------------------------------------------------------------------------
// Popups

std::string CovelService::Text(const char* context, const char* key) const {
    // A missing text becomes an empty string, which CovelCollectPopupData takes as "keep the
    // popup's own title" or "no ribbon".
    return dictionaryConfig ? dictionaryConfig->GetValue(context, key).value_or(std::string())
                            : std::string();
}

bool CovelService::HasClaimable(const char* source) const {
    return claimableRewardsModel && claimableRewardsModel->GetBySource(source) != nullptr;
}

Promise<> CovelService::OpenCollectPopup(const CovelCollectPopupData& data) const {
    // Calling an empty std::function would throw out of this method; the check gives the caller a
    // rejected promise instead.
    if (!showCollectPopup) {
        return Promise<>::Rejected(Engine::InvalidOperationException(kNoCollectPopup));
    }
    return showCollectPopup(data);
}

Promise<> CovelService::ShowNewCovelRewardsIfNeeded() {
    // Waiting rewards are the trigger, so once they have been claimed a further call resolves at
    // once and opens nothing.
    if (!HasClaimable(Rewards::ClaimSource::CovelComplete)) {
        return Promise<>::Resolved();
    }
    const int active = ActiveCovelIndex();
    CovelCollectPopupData data;
    data.claimableSource = Rewards::ClaimSource::CovelComplete;
    data.title = Text(kCovelAndMapContext, kNewCovelHeaderKey);
    data.showCollectTargets = false;
    data.ribbonSubtitle = GetCovelTitle(active).value_or(std::string());
    // An ordinary covel needs nothing from its pack, so its popup opens without waiting for a
    // load. An active covel that is not on the map also takes this path, with an empty ribbon, so
    // its rewards can still be claimed.
    if (!IsSuperCovel(active)) {
        return OpenCollectPopup(data);
    }
    data.kind = CovelCollectPopupData::Kind::SuperNewCovelRewards;
    // The opener is copied because the continuation runs once the pack asset has arrived and does
    // not use the service. For the same reason the check for an empty opener is repeated there. A
    // rejected load skips the continuation and reaches the caller.
    auto open = showCollectPopup;
    return GetSuperCovelsAssets(GetCovelBundleId(active))
        .Then([data, open](const std::shared_ptr<SuperCovelAssets>& assets) {
            // A pack without the asset shows the popup without its extras.
            CovelCollectPopupData shown = data;
            if (assets) {
                shown.subtitle = assets->newCovelMessage;
                shown.extraGraphics = assets->newCovelGraphics;
            }
            if (!open) {
                return Promise<>::Rejected(Engine::InvalidOperationException(kNoCollectPopup));
            }
            return open(shown);
        });
}

Promise<> CovelService::ShowSuperCovelCompleteRewardsIfNeeded(int covelIndex) {
    // The claim is tested first, so a bad index logs no error when there is nothing to collect.
    // The covel is the one the caller names, not the active one, because the player may already
    // have moved on.
    if (!HasClaimable(Rewards::ClaimSource::SuperCovelComplete) || !IsSuperCovel(covelIndex)) {
        return Promise<>::Resolved();
    }
    CovelCollectPopupData data;
    data.kind = CovelCollectPopupData::Kind::SuperNewCovelRewards;
    data.claimableSource = Rewards::ClaimSource::SuperCovelComplete;
    data.title = Text(kCovelAndMapContext, kSuperCovelKey);
    data.showCollectTargets = false;
    data.showConfetti = true;
    data.ribbonSubtitle = Text(kCovelAndMapContext, kSuperCovelCompleteKey);
    auto open = showCollectPopup;
    auto topBar = toggleTopBarEvent;
    return GetSuperCovelsAssets(GetCovelBundleId(covelIndex))
        .Then([data, open, topBar](const std::shared_ptr<SuperCovelAssets>& assets) {
            // Raised only once the assets have arrived, just before the popup opens, so the top
            // bar does not change while the pack is still loading.
            if (topBar) {
                topBar->Raise(true);
            }
            CovelCollectPopupData shown = data;
            if (assets) {
                shown.extraGraphics = assets->completeCovelGraphics;
                shown.subtitle = assets->completeSuperText;
            }
            if (!open) {
                return Promise<>::Rejected(Engine::InvalidOperationException(kNoCollectPopup));
            }
            return open(shown);
        });
}

// No claim is needed here: each call made while the active covel is a super covel tries to show
// the welcome, so the caller decides how often it appears.
Promise<> CovelService::ShowSuperCovelWelcomePopupIfNeeded() {
    const int active = ActiveCovelIndex();
    if (!IsSuperCovel(active)) {
        return Promise<>::Resolved();
    }
    const std::string bundleId = GetCovelBundleId(active);
    auto popups = popupService;
    // The map's transition waits for this promise: every failure ends here, logged, and the promise resolves.
    Promise<> done;
    // The returned promise is done, not this chain. The lambdas hold copies of it that share one
    // state, and each way through the steps below must resolve it or the caller waits forever.
    GetSuperCovelsAssets(bundleId)
        .Then([bundleId](const std::shared_ptr<SuperCovelAssets>& assets) {
            using Picture = Promise<std::shared_ptr<Engine::Texture2D>>;
            // A pack without a welcome texture is not an error: the null picture makes the next
            // step resolve done without a popup or a log line.
            if (!assets || assets->welcomeCovelTexture.empty()) {
                return Picture::Resolved(nullptr);
            }
            return CovelAssetsService::GetAsset<Engine::Texture2D>(assets->welcomeCovelTexture,
                                                                   Assets::CovelScope::Buildings, bundleId);
        })
        .Then([popups, done](const std::shared_ptr<Engine::Texture2D>& picture) {
            if (!picture) {
                done.Resolve();
                return;
            }
            if (!popups) {
                TovuLogger::Error("The super-covel welcome has no popup service");
                done.Resolve();
                return;
            }
            // This inner chain is not returned to the outer one, so it needs its own Catch; the
            // outer Catch would not see its rejection. It resolves done only when the popup's
            // promise settles, which keeps the caller waiting until the player closes the welcome.
            popups
                ->CreateAndShowPopup<SuperCovelWelcomePopup, std::shared_ptr<Engine::Texture2D>>(picture,
                                                                                                 true)
                .Then([done] { done.Resolve(); })
                .Catch([done](const std::exception_ptr& e) {
                    TovuLogger::Error(e, "The super-covel welcome popup failed");
                    done.Resolve();
                });
        })
        .Catch([done, bundleId](const std::exception_ptr& e) {
            TovuLogger::Error(e, "The welcome assets of super covel " + bundleId + " did not load");
            // An exception can also arrive from a step that has already resolved done, so the
            // state is checked before resolving it here.
            if (done.IsPending()) {
                done.Resolve();
            }
        });
    return done;
}

}  // namespace Tovu::Covel
