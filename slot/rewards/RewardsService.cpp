/*
 * Loads the rewards service, claims rewards from the server, looks up templates and sounds, and
 * flies rewards onto their counters. A row goes from AnimateRewardLayer to RunViews, whose routine
 * on the top bar starts one view after another through AnimateRewardView; FinishRun then undoes
 * what the row changed. Raised counters are listed in highlightedItems, and those that had to be
 * shown also in visibleRewardTargets, for RestoreRaisedBars to put back and hide. Load fills in
 * the models and Init takes services from the locator, so both come before a claim or a sound
 * unless the fields are set by hand.
 */
#include "slot/rewards/RewardsService.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/ui/CollectAnimationTarget.h"
#include "core/ui/HighlightCanvas.h"
#include "core/ui/RewardLayerMove.h"
#include "core/variables/VariableAssetTypes.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "engine/data/JsonParseError.h"
#include "engine/device/Console.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Find.h"
#include "engine/time/Time.h"
#include "server/data/RewardTypes.h"
#include "server/messages/ClaimRewardsRequest.h"
#include "server/messages/ClaimRewardsResponse.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "server/records/collectibles/PackType.h"
#include "server/records/collectibles/TokenRewardItem.h"
#include "server/shared/SharedAssets.h"
#include "slot/gfx/AnimatedView.h"
#include "slot/gfx/CollectType.h"
#include "slot/rewards/RewardAnimationService.h"
#include "slot/rewards/RewardExtensions.h"
#include "slot/rewardviews/DynamicPacksView.h"
#include "slot/rewardviews/GenericRewardsView.h"
#include "slot/rewardviews/RewardView.h"
#include "slot/sound/SoundIds.h"

namespace Tovu::Rewards {

using Core::Error::TovuException;
using Core::Logger::TovuLogger;
using Services::ServiceLocator;

namespace {

using ClaimReply = ClaimRewardsResponse;

// The cast relies on the registration below, which pairs this reader with a factory that makes a
// RewardsService. typeToTemplateMap may be an inline object or a path to load; absent or null
// leaves the field unset for Load to fill, and another JSON type throws.
void ReadRewardsServiceAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& service = static_cast<RewardsService&>(asset);
    service.claimableRewardsModel =
        Engine::AssetReference::Read<ClaimableRewardsListModel>(json, "claimableRewardsModel");
    const Engine::JsonValue* map = Engine::Detail::FindMember(json, "typeToTemplateMap");
    if (map != nullptr && map->is_object()) {
        auto table = std::make_shared<RewardsTypeToTemplateMap>();
        RewardsTypeToTemplateMap::Read(*map, *table);
        service.typeToTemplateMap = std::move(table);
    } else if (map != nullptr && map->is_string()) {
        service.typeToTemplateMap =
            Engine::AssetDatabase::Shared().Load<RewardsTypeToTemplateMap>(map->get<std::string>());
    } else if (map != nullptr && !map->is_null()) {
        throw Engine::JsonParseError("typeToTemplateMap",
                                     "expected a template map or the resource path of one");
    }
    // A missing delay or time scale keeps the value the service was made with.
    if (const auto* delay = Engine::Detail::FindMember(json, "rewardCollectDelay")) {
        Engine::ReadJson(*delay, service.rewardCollectDelay);
    }
    if (const auto* scale = Engine::Detail::FindMember(json, "collectAnimationTimeScale")) {
        Engine::ReadJson(*scale, service.collectAnimationTimeScale);
    }
}

// The locator's service for a field left unset. A service of another type under that name is logged and
// leaves the field unset, so only what needs it fails.
template <class T>
void TakeFromLocatorIfUnset(std::shared_ptr<T>& field) {
    if (field) {
        return;
    }
    try {
        field = ServiceLocator::TryGetS<T>();
    } catch (...) {
        TovuLogger::Error(std::current_exception());
    }
}

// Turns an unset service into an exception. ClaimRewards calls it inside its try block, so its
// caller sees a rejected promise instead.
template <class T>
T& Needed(const std::shared_ptr<T>& service, const char* what) {
    if (!service) {
        ServiceLocator::ThrowNotRegistered(what);
    }
    return *service;
}

// Packs and tokens are told by their class, before the type string is looked at, and ignore
// explode. For spins and gold explode decides: spins give ExplodeSpin with it and Spin without. An
// unknown pack type or reward type throws.
RewardTemplateType TemplateTypeOf(const RewardItem& item, bool explode) {
    if (const auto* pack = dynamic_cast<const Collectibles::PackRewardItem*>(&item)) {
        if (pack->packType == Collectibles::PackType::Large) {
            return RewardTemplateType::CardPackLarge;
        }
        if (pack->packType == Collectibles::PackType::Medium) {
            return RewardTemplateType::CardPackMedium;
        }
        if (pack->packType == Collectibles::PackType::Small) {
            return RewardTemplateType::CardPackSmall;
        }
        throw TovuException(RewardsService::kPackTypeNotSupported + pack->packType);
    }
    if (dynamic_cast<const Collectibles::TokenRewardItem*>(&item) != nullptr) {
        return RewardTemplateType::Token;
    }
    if (item.type == RewardTypes::Spins) {
        return explode ? RewardTemplateType::ExplodeSpin : RewardTemplateType::Spin;
    }
    if (item.type == RewardTypes::Gold) {
        return explode ? RewardTemplateType::ExplodeGold : RewardTemplateType::Gold;
    }
    throw TovuException(RewardsService::kRewardTypeNotSupported + item.type);
}

}  // namespace

// Load calls this on each run, and the Has checks keep the types registered here from being
// registered again.
void RegisterRewardsServiceAssetTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has("ClaimableRewardsListModel")) {
        Core::RegisterVarType<ClaimableRewardsListModel>(registry, "ClaimableRewardsListModel");
    }
    RegisterRewardsTypeToTemplateMapAssetType(registry);
    if (!registry.Has(RewardsService::kTypeName)) {
        registry.Register(
            RewardsService::kTypeName, [] { return std::make_shared<RewardsService>(); },
            ReadRewardsServiceAsset);
    }
}

// Registration comes first, since the database needs the reader to build the service. After that
// just the fields still unset are filled, so what the asset brought along wins. Returns null if
// the database gives no service for Path.
std::shared_ptr<RewardsService> RewardsService::Load() {
    RegisterRewardsServiceAssetTypes();
    auto service = Engine::AssetDatabase::Shared().Load<RewardsService>(Path);
    if (!service) {
        return nullptr;
    }
    if (!service->claimableRewardsModel) {
        service->claimableRewardsModel =
            Engine::AssetReference::Shared<ClaimableRewardsListModel>(kClaimableRewardsPath);
    }
    if (!service->typeToTemplateMap) {
        service->typeToTemplateMap = std::make_shared<RewardsTypeToTemplateMap>();
    }
    if (!service->userModel) {
        service->userModel = Services::SharedAssets::User();
    }
    if (!service->screenState) {
        service->screenState = Services::SharedAssets::ScreenState();
    }
    return service;
}

// Forgets raised counters without moving or hiding them. Services set beforehand are kept and the
// locator is asked for the rest; a failure there is logged and leaves the field unset.
void RewardsService::Init() {
    highlightedItems = {};
    visibleRewardTargets = {};
    if (!apiService) {
        try {
            // The locator is asked for the interface, while claiming needs the ApiService class.
            // With another implementation registered the cast gives null, and a later claim is
            // rejected.
            apiService = std::dynamic_pointer_cast<Services::API::ApiService>(
                ServiceLocator::TryGetS<Services::IApiService>());
        } catch (...) {
            TovuLogger::Error(std::current_exception());
        }
    }
    TakeFromLocatorIfUnset(indicatorService);
    TakeFromLocatorIfUnset(soundService);
    // Taken just when it has been loaded already. Otherwise the field stays null, and landing
    // packs notify no model.
    if (!packsModel && Engine::AssetDatabase::Shared().IsLoaded(kPacksModelPath)) {
        packsModel =
            Engine::AssetDatabase::Shared().Load<Core::VarType<Collectibles::PacksData>>(kPacksModelPath);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Claiming

Engine::Promise<RewardItemList> RewardsService::ClaimRewards(const std::string& claimToken) {
    // The caller gets result and not claim, because the reply still has to be turned into a plain
    // list of rewards and can fail there.
    Engine::Promise<RewardItemList> result;
    std::shared_ptr<Timers::IProgressIndicatorService> started;
    Engine::Promise<ClaimReply> claim;
    try {
        // started is set after StartIndicator has returned, so the last step stops an indicator
        // that really began. It also holds that very service for the stop, even if the field
        // changes during the request.
        Needed(indicatorService, "progress indicator service").StartIndicator(kIndicatorId);
        started = indicatorService;
        claim = Needed(apiService, "server client").ClaimRewards(ClaimRewardsRequest(claimToken));
    } catch (...) {
        // A missing service or a throw while sending becomes a rejected claim, and so goes through
        // the same handlers as a failure from the server.
        claim = Engine::Promise<ClaimReply>::Rejected(std::current_exception());
    }
    // The server client raises its reply event (the state manager writes the models there) before it
    // resolves `claim`, so the caller's handlers find the models holding the reply.
    const auto fail = [result](const std::exception_ptr& failure) {
        TovuLogger::Error(failure);
        result.Reject(failure);
    };
    claim
        .Then(
            [result, fail](const ClaimReply& reply) {
                // A reply without a list is a failure, whereas an empty list resolves normally
                // with no rewards.
                if (!reply.claimedRewards) {
                    fail(std::make_exception_ptr(TovuException(kNoClaimedRewards)));
                    return;
                }
                RewardItemList rewards;
                rewards.reserve(reply.claimedRewards->size());
                for (const ClaimedReward& claimed : *reply.claimedRewards) {
                    // Null entries are dropped: three claimed rewards of which one is null give a
                    // list of two.
                    if (claimed.reward) {
                        rewards.push_back(claimed.reward);
                    }
                }
                result.Resolve(std::move(rewards));
            },
            fail)
        .Finally([started] {
            // Runs after success and failure alike, once the handlers above have settled result.
            if (started) {
                started->StopIndicator(kIndicatorId);
            }
        })
        .Done();
    return result;
}

// ---------------------------------------------------------------------------------------------------------
// Lookups

const std::vector<ClaimableRewards>* RewardsService::Claimable() const {
    // Points into the model, so it is for use at once and not for keeping. Null means there is no
    // model, which the lookups below treat like a list without a match.
    return claimableRewardsModel ? &claimableRewardsModel->value : nullptr;
}

std::string RewardsService::GetClaimToken(const std::string& claimSource) const {
    // No entry and an entry with an empty token look the same to the caller: both give an empty
    // string.
    const auto entry = GetBySource(claimSource);
    return entry ? entry->claimToken : std::string();
}

std::optional<RewardItemList> RewardsService::GetRewardsForClaimSource(const std::string& claimSource) const {
    auto entry = GetBySource(claimSource);
    // nullopt says there is no entry for the source; an entry without rewards gives an empty list
    // instead.
    if (!entry) {
        return std::nullopt;
    }
    // entry is a copy made by GetBySource, so moving its rewards out leaves the model as it was.
    return std::move(entry->rewards);
}

// Despite the name, the tokens are read from the claimable list. Without a model the result is
// empty.
std::vector<std::string> RewardsService::GetAllClaimedTokens(const std::string& claimSource) const {
    std::vector<std::string> tokens;
    if (const auto* list = Claimable()) {
        for (const ClaimableRewards& entry :
             RewardExtensions::GetClaimableRewardsBySource(*list, {claimSource})) {
            tokens.push_back(entry.claimToken);
        }
    }
    return tokens;
}

std::optional<ClaimableRewards> RewardsService::GetBySource(const std::string& claimSource) const {
    const auto* list = Claimable();
    return list ? RewardExtensions::GetClaimableRewardBySource(*list, claimSource) : std::nullopt;
}

// ---------------------------------------------------------------------------------------------------------
// Templates and sounds

std::string RewardsService::GetRewardTemplate(const RewardItem& item, bool explode) const {
    // There are two ways to miss: an unsupported item throws from TemplateTypeOf, while a
    // supported kind without an entry in the map comes back as an empty string. AnimateRewardItem
    // has to check for the second.
    return GetRewardTemplate(TemplateTypeOf(item, explode));
}

std::string RewardsService::GetRewardTemplate(RewardTemplateType kind) const {
    return typeToTemplateMap ? typeToTemplateMap->GetTemplateFromType(kind).value_or(std::string())
                             : std::string();
}

std::string RewardsService::GetResourcePathFromType(const std::string& collectType) const {
    return typeToTemplateMap
               ? typeToTemplateMap->GetAnimationResourcePath(collectType).value_or(std::string())
               : std::string();
}

void RewardsService::PlayRewardSound(const std::string& collectType) {
    // A missing map, service or entry, or an empty sound id, means silence and not an error.
    if (!typeToTemplateMap || !soundService) {
        return;
    }
    const auto soundId = typeToTemplateMap->GetSoundId(collectType);
    if (soundId && !soundId->empty()) {
        soundService->Play(*soundId, 1.f, 1.f, false, 0.f);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The collect animation

// One row's view sequence: its views (and their reward types, read as it starts), its own promise, settled
// once by FinishRun, and its hold on the rewards top bar's Stopped.
struct RewardsService::CollectRun {
    std::vector<Engine::Ref<UI::RewardView>> views;
    // Has one entry for each view. Kept as text because the views may be gone when FinishRun has
    // to restore their highlights.
    std::vector<std::string> types;
    Engine::Promise<> done;
    Engine::Subscription stopped;
    // Set by the first FinishRun call; the sequence's end, the bar's stop and a failed start can
    // all lead there.
    bool finished = false;
};

// Spins is the one type whose destination depends on the screen: "SpinsBar" on the slot screen,
// "TopBarSpins" elsewhere. A type without a mapping throws, which AnimateRewardItem turns into a
// rejected promise.
std::string RewardsService::CollectTypeOf(const std::string& rewardType, bool onSlotScreen) {
    if (rewardType == RewardTypes::Gold) {
        return GFX::CollectType::TopBarGold;
    }
    if (rewardType == RewardTypes::Spins) {
        return onSlotScreen ? GFX::CollectType::SpinsBar : GFX::CollectType::TopBarSpins;
    }
    if (rewardType == RewardTypes::Shield) {
        return GFX::CollectType::Shields;
    }
    if (rewardType == RewardTypes::CardPack) {
        return GFX::CollectType::Packs;
    }
    throw Engine::ArgumentOutOfRangeException("Reward type " + rewardType +
                                              " doesn't have a defined mapping to collect target");
}

bool RewardsService::OnSlotScreen() const {
    // Without a screen state the answer is no, which selects the behaviour of the other screens.
    return screenState && screenState->value == kSlotScreen;
}

std::optional<std::string> RewardsService::HighlightIdOf(const std::string& rewardType) const {
    if (!typeToTemplateMap) {
        return std::nullopt;
    }
    auto id = typeToTemplateMap->GetHighlightId(rewardType);
    // An empty id counts as none, so no highlight is asked for under an empty name.
    if (id && id->empty()) {
        return std::nullopt;
    }
    return id;
}

RewardsTopBar* RewardsService::TopBar() {
    // The cached reference empties when the bar is destroyed, and then the scenes are searched
    // again. Callers have to expect null and should ask anew after a wait.
    if (RewardsTopBar* cached = topBar.Get()) {
        return cached;
    }
    try {
        topBar = Engine::FindObjectOfType<RewardsTopBar>();
    } catch (...) {
        // No scenes to look in (no engine running).
        topBar = nullptr;
    }
    return topBar.Get();
}

UI::UIAnimatedItem* RewardsService::TopBarItem(const std::string& rewardType) {
    RewardsTopBar* bar = TopBar();
    UI::UIAnimatedItem* item = bar != nullptr ? bar->GetUIAnimatedTarget(rewardType) : nullptr;
    // On the slot screen an inactive counter counts as absent. Elsewhere it is returned, because
    // RaiseBar can show it.
    if (item == nullptr || (OnSlotScreen() && !item->gameObject()->activeInHierarchy())) {
        return nullptr;
    }
    return item;
}

// Returns null if there is nothing to raise, which is not an error. A visible counter is just
// lifted; a hidden one is shown and remembered, so that RestoreRaisedBars hides it again and
// leaves the others in view.
UI::UIAnimatedItem* RewardsService::RaiseBar(const std::string& rewardType) {
    RewardsTopBar* bar = TopBar();
    if (bar == nullptr) {
        return nullptr;
    }
    UI::UIAnimatedItem* item = TopBarItem(rewardType);
    if (item == nullptr) {
        return nullptr;
    }
    if (!item->Visible()) {
        item->Show();
        visibleRewardTargets.emplace_back(item);
    }
    UI::RewardLayerMove::Lift(item->transform(), bar->transform());
    const Engine::Ref<Engine::Transform> raised(item->transform());
    // A type may come twice, as with a row of gold and spins to which HighlightBars adds gold:
    // three calls, two entries.
    if (std::find(highlightedItems.begin(), highlightedItems.end(), raised) == highlightedItems.end()) {
        highlightedItems.push_back(raised);
    }
    return item;
}

void RewardsService::HighlightTypes(const std::vector<std::string>& rewardTypes) {
    // Emptied even when there is no top bar, so afterwards the list names just what this call
    // raised.
    highlightedItems.clear();
    if (TopBar() == nullptr) {
        return;
    }
    for (const std::string& type : rewardTypes) {
        RaiseBar(type);
    }
}

void RewardsService::HighlightBars(UI::GenericRewardsView* rewardsLayer) {
    std::vector<std::string> types;
    if (rewardsLayer != nullptr) {
        for (const Engine::Ref<UI::RewardView>& view : rewardsLayer->rewardViews) {
            if (const UI::RewardView* alive = view.Get()) {
                types.push_back(alive->RewardType());
            }
        }
    }
    // Gold is added for any row, even a null or empty one: a row of spins gives the types spins
    // and gold.
    types.emplace_back(RewardTypes::Gold);
    HighlightTypes(types);
}

// Takes the types as they are: no gold is added, and null items are skipped.
void RewardsService::HighlightBars(const RewardItemList& rewardItems) {
    std::vector<std::string> types;
    for (const auto& item : rewardItems) {
        if (item) {
            types.push_back(item->type);
        }
    }
    HighlightTypes(types);
}

// Moves the counters back first and then hides those RaiseBar had to show. highlightedItems keeps
// its entries, and a counter destroyed in the meantime gives a warning.
void RewardsService::RestoreRaisedBars() {
    for (const Engine::Ref<Engine::Transform>& raised : highlightedItems) {
        if (Engine::Transform* item = raised.Get()) {
            UI::RewardLayerMove::PutBack(item);
        } else {
            TovuLogger::Warn(kMissingRaisedItem);
        }
    }
    // Taken out of the field before the hides start, so a counter shown while they run is
    // remembered in a fresh list.
    const std::vector<Engine::Ref<UI::UIAnimatedItem>> shown = std::move(visibleRewardTargets);
    visibleRewardTargets = {};
    for (const Engine::Ref<UI::UIAnimatedItem>& item : shown) {
        if (UI::UIAnimatedItem* alive = item.Get()) {
            alive->Hide().Done();
        }
    }
}

// Hides the counters where they are, under the top bar. As the list is emptied first, a later
// RestoreRaisedBars does not move them back.
void RewardsService::HideHighlightedBars() {
    const std::vector<Engine::Ref<Engine::Transform>> raised = std::move(highlightedItems);
    highlightedItems = {};
    for (const Engine::Ref<Engine::Transform>& item : raised) {
        if (Engine::Transform* alive = item.Get()) {
            if (auto* animated = alive->gameObject()->GetComponent<UI::UIAnimatedItem>()) {
                animated->Hide().Done();
            }
        }
    }
}

Engine::Promise<> RewardsService::HideToggleTarget(UI::UIAnimatedItem* item) {
    // On the slot screen the counters stay in view, so the promise is already resolved and the
    // caller's next step follows without a hide.
    if (item == nullptr || OnSlotScreen()) {
        return Engine::Promise<>::Resolved();
    }
    return item->Hide();
}

namespace {

// The model a landed reward type moves, notified once.
void NotifyModelOf(const std::string& rewardType, const std::shared_ptr<User::UserModel>& user,
                   const std::shared_ptr<Core::VarType<Collectibles::PacksData>>& packs) {
    // Single cards and packs share one model. Types not named in this function, such as tokens,
    // notify nothing.
    if (rewardType == RewardTypes::Card || rewardType == RewardTypes::CardPack) {
        if (packs) {
            packs->Notify();
        }
        return;
    }
    if (!user) {
        return;
    }
    if (rewardType == RewardTypes::Xp) {
        user->xp->Notify();
    } else if (rewardType == RewardTypes::Gold) {
        user->gold->Notify();
    } else if (rewardType == RewardTypes::Shield) {
        user->shieldModel->Notify();
    } else if (rewardType == RewardTypes::Spins) {
        user->spinConfig->Notify();
    }
}

}  // namespace

Engine::Promise<> RewardsService::AnimateRewardItem(const std::shared_ptr<RewardItem>& rewardItem,
                                                    Engine::Transform* source, bool showAndHideTarget) {
    if (!rewardItem) {
        return Engine::Promise<>::Rejected(Engine::ArgumentNullException("rewardItem"));
    }
    try {
        const std::string type = rewardItem->type;
        const std::shared_ptr<GFX::AnimationData> data =
            typeToTemplateMap ? typeToTemplateMap->GetAnimationDataFromRewardType(type) : nullptr;
        const std::string particles = GetRewardTemplate(*rewardItem, true);
        const std::string collectType = CollectTypeOf(type, OnSlotScreen());
        // These checks come before RaiseBar, so an item that cannot fly is turned down with no
        // counter raised.
        if (particles.empty()) {
            throw TovuException("No burst template for reward type: " + type);
        }
        if (!data) {
            throw TovuException("No fly data for reward type: " + type);
        }

        UI::UIAnimatedItem* raised = showAndHideTarget ? RaiseBar(type) : nullptr;
        GFX::CollectAnimationTarget* target = GFX::CollectAnimationTarget::GetByType(collectType);
        // A hidden counter may not be found as a destination, so it is raised and the lookup tried
        // again. This call does not set raised, so with showAndHideTarget false the burst leaves
        // the counter up; in a row FinishRun puts it back.
        if (target == nullptr) {
            RaiseBar(type);
            target = GFX::CollectAnimationTarget::GetByType(collectType);
        }
        if (target == nullptr) {
            TovuLogger::Error(kNoCollectTarget + collectType);
            // Resolved and not rejected, so within a row the view still counts as landed and
            // OnViewLanded can fade the mask.
            return Engine::Promise<>::Resolved();
        }

        // The counter moves when the first particle arrives.
        auto reached = std::make_shared<bool>(false);
        // The destination may be destroyed during the flight, so reach holds a reference it can
        // test. It holds the models themselves too, and so moves the counter even if the service
        // is gone.
        const Engine::Ref<GFX::CollectAnimationTarget> targetRef(target);
        const auto reach = [reached, type, targetRef, user = userModel, packs = packsModel] {
            if (*reached) {
                return;
            }
            *reached = true;
            NotifyModelOf(type, user, packs);
            if (GFX::CollectAnimationTarget* alive = targetRef.Get()) {
                alive->React();
            }
        };
        const Engine::Promise<> burst = RewardAnimationService::CreateRewardParticles(
            particles, source, target->gameObject()->rectTransform(), data, reach);
        const Engine::Ref<RewardsService> self(this);
        const Engine::Ref<UI::UIAnimatedItem> raisedRef(raised);
        return burst.Then([reach, self, raisedRef]() -> Engine::Promise<> {
            // A burst that made no particle (or none that arrived) still lands its value.
            reach();
            RewardsService* service = self.Get();
            UI::UIAnimatedItem* item = raisedRef.Get();
            // item is null when no counter was raised for this burst, and then there is nothing to
            // hide or put back.
            if (service == nullptr || item == nullptr) {
                return Engine::Promise<>::Resolved();
            }
            // The hide comes first, so the counter disappears in its raised place and then moves
            // back. On the slot screen the hide is skipped. RestoreRaisedBars handles all raised
            // counters, not this one alone.
            service->HideToggleTarget(item)
                .Then([self] {
                    if (RewardsService* alive = self.Get()) {
                        alive->RestoreRaisedBars();
                    }
                })
                .Done();
            // The burst is over once its value has landed; the hiding of the counter goes on
            // behind an already resolved promise.
            return Engine::Promise<>::Resolved();
        });
    } catch (...) {
        return Engine::Promise<>::Rejected(std::current_exception());
    }
}

// The packs fly by the view's own effect. The model is notified at each progress step and once at
// the end, so two steps make three notifications and two shakes. A missing destination or a failed
// flight is logged, and the promise resolves all the same.
Engine::Promise<> RewardsService::AnimatePacks(UI::DynamicPacksView& view) {
    if (soundService) {
        soundService->Play(Audio::SoundIds::RewardLayerCardpack, 1.f, 1.f, false, 0.f);
    }
    GFX::CollectAnimationTarget* target = GFX::CollectAnimationTarget::GetByType(GFX::CollectType::Packs);
    if (target == nullptr) {
        RaiseBar(RewardTypes::CardPack);
        target = GFX::CollectAnimationTarget::GetByType(GFX::CollectType::Packs);
    }
    if (target == nullptr) {
        TovuLogger::Error(std::string(kNoCollectTarget) + GFX::CollectType::Packs);
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> flight;
    // A missing effect or a throw becomes a rejected flight, which the handlers below treat like a
    // flight that fails later.
    try {
        auto* effect = view.GetComponent<GFX::AnimatedView>();
        if (effect == nullptr) {
            throw Engine::InvalidOperationException("The multi-pack view has no fly effect");
        }
        flight = effect->Animate(true);
    } catch (...) {
        flight = Engine::Promise<>::Rejected(std::current_exception());
    }
    const Engine::Ref<GFX::CollectAnimationTarget> targetRef(target);
    const auto packs = packsModel;
    // The progress value is ignored: a step of any size means that something has landed.
    flight.Progress([packs, targetRef](float) {
        if (packs) {
            packs->Notify();
        }
        if (GFX::CollectAnimationTarget* alive = targetRef.Get()) {
            alive->React();
        }
    });
    // A promise of its own, because flight may reject while the row should see this view as landed
    // either way.
    Engine::Promise<> landed;
    flight
        .Then(
            [packs, landed] {
                if (packs) {
                    packs->Notify();
                }
                landed.Resolve();
            },
            [landed](const std::exception_ptr& failure) {
                Engine::Console::LogException(failure);
                landed.Resolve();
            })
        .Done();
    return landed;
}

void RewardsService::OnViewLanded(const std::string& rewardType, bool hideTarget) {
    // The first view to land fades the mask. Clearing withMask makes later landings skip it and
    // tells FinishRun that the fade has been started.
    if (withMask) {
        withMask = false;
        if (RewardsTopBar* bar = TopBar()) {
            bar->FadeMask();
        }
    }
    if (hideTarget) {
        if (UI::UIAnimatedItem* item = TopBarItem(rewardType)) {
            HideToggleTarget(item).Done();
        }
    }
}

Engine::Promise<> RewardsService::AnimateRewardView(UI::RewardView* rewards, bool hideTarget) {
    if (rewards == nullptr) {
        return Engine::Promise<>::Rejected(Engine::ArgumentNullException("rewards"));
    }
    try {
        rewards->ScaleOut();
        // Read before the flight, because the landing handler needs the type at a time when the
        // view may be gone.
        const std::string type = rewards->RewardType();
        // The counterpart is in FinishRun, which restores the highlight of the same types and also
        // acts on the slot screen alone.
        if (OnSlotScreen()) {
            if (const auto id = HighlightIdOf(type)) {
                RewardsTopBar* bar = TopBar();
                UI::HighlightCanvas::HighlightReward({*id}, bar != nullptr ? bar->transform() : nullptr);
            }
        }
        Engine::Promise<> landed;
        if (auto* packs = dynamic_cast<UI::DynamicPacksView*>(rewards)) {
            landed = AnimatePacks(*packs);
        } else {
            // Passing false keeps this view from putting the counters back at its end: the whole
            // row shares them, and FinishRun returns them once.
            landed = AnimateRewardItem(rewards->Data(), rewards->transform(), false);
        }
        const Engine::Ref<RewardsService> self(this);
        // Runs after a landing and not after a failure, so a failed view leaves the mask to the
        // next one or to FinishRun.
        return landed.Then([self, type, hideTarget] {
            if (RewardsService* service = self.Get()) {
                service->OnViewLanded(type, hideTarget);
            }
        });
    } catch (...) {
        return Engine::Promise<>::Rejected(std::current_exception());
    }
}

// Moves the row under the top bar for the flight and returns it afterwards, emptied. A null row or
// a missing bar is rejected before anything has been changed.
Engine::Promise<> RewardsService::AnimateRewardLayer(UI::GenericRewardsView* rewardsLayer, bool useMask) {
    if (rewardsLayer == nullptr) {
        return Engine::Promise<>::Rejected(Engine::ArgumentNullException("rewardsLayer"));
    }
    RewardsTopBar* bar = TopBar();
    if (bar == nullptr) {
        return Engine::Promise<>::Rejected(Engine::InvalidOperationException(kNoTopBar));
    }
    Engine::Transform* row = rewardsLayer->transform();
    // Held as a reference, since the former parent may be destroyed during the flight.
    const Engine::Ref<Engine::Transform> parent(row->parent());
    row->SetParent(bar->transform(), true);
    row->set_localScale(Engine::Vec3(1, 1, 1));
    const Engine::Ref<UI::GenericRewardsView> rowRef(rewardsLayer);
    // The step added here runs whether the views resolve or reject. RunViews keeps its own copy of
    // rewardViews, so the row may change while the sequence runs.
    return RunViews(rewardsLayer->rewardViews, useMask).Finally([rowRef, parent] {
        UI::GenericRewardsView* alive = rowRef.Get();
        if (alive == nullptr || alive->gameObject()->IsBeingDestroyed()) {
            return;
        }
        Engine::Transform* back = parent.Get();
        // With its former parent gone the row would stay under the top bar, so it is destroyed
        // instead.
        if (back == nullptr || back->gameObject()->IsBeingDestroyed()) {
            Engine::Destroy(alive->gameObject());
            return;
        }
        alive->transform()->SetParent(back, true);
        alive->transform()->set_localScale(Engine::Vec3(1, 1, 1));
        alive->Clear();
    });
}

Engine::Promise<> RewardsService::RunViews(const std::vector<Engine::Ref<UI::RewardView>>& views,
                                           bool useMask) {
    auto run = std::make_shared<CollectRun>();
    run->views = views;
    for (const Engine::Ref<UI::RewardView>& view : views) {
        const UI::RewardView* alive = view.Get();
        // A view already gone gets an empty type, which keeps the two lists in step.
        run->types.push_back(alive != nullptr ? alive->RewardType() : std::string());
    }
    RewardsTopBar* bar = TopBar();
    withMask = useMask;
    // From here the game runs at the changed pace until FinishRun sets it to 1, which is why the
    // missing bar below goes through FinishRun as well.
    Engine::Time::set_timeScale(collectAnimationTimeScale);
    if (bar == nullptr) {
        FinishRun(*run, std::make_exception_ptr(Engine::InvalidOperationException(kNoTopBar)));
        return run->done;
    }
    bar->ToggleMask(useMask);
    const Engine::Ref<RewardsService> self(this);
    // Disabling or destroying the bar stops the sequence: the end step runs then.
    run->stopped = bar->Stopped.Subscribe([self, run] {
        if (RewardsService* service = self.Get()) {
            service->FinishRun(*run);
        }
    });
    // The subscription has to exist before the routine starts. A row without views ends inside
    // StartRoutine, and FinishRun must then find the subscription to drop it.
    try {
        bar->StartRoutine(ViewSequence(self, run));
    } catch (...) {
        FinishRun(*run, std::current_exception());
    }
    return run->done;
}

// self and run are taken by value, so the coroutine keeps its own copies across its waits.
Engine::Routine RewardsService::ViewSequence(Engine::Ref<RewardsService> self,
                                             std::shared_ptr<CollectRun> run) {
    std::vector<Engine::Promise<>> started;
    for (const Engine::Ref<UI::RewardView>& view : run->views) {
        // Looked up anew for each view, since the service may have gone during the last wait.
        RewardsService* service = self.Get();
        if (service == nullptr) {
            co_return;
        }
        // Starts the flight without waiting for its landing, so flights can overlap. A view
        // already gone is passed as null and comes back as a rejection.
        Engine::Promise<> landed = service->AnimateRewardView(view.Get(), false);
        // A failed view is logged as it fails and holds nothing up.
        landed.Catch([](const std::exception_ptr& failure) { TovuLogger::Error(failure); });
        started.push_back(landed);
        // The wait follows the last view too, and it is in scaled time: a delay of one second at a
        // time scale of 1.4 passes in about 0.71 real seconds.
        co_await Engine::WaitForSeconds(service->rewardCollectDelay);
    }
    // The row ends when the last of its flights is over, in whatever order they land.
    for (const Engine::Promise<>& landed : started) {
        co_await landed;
    }
    if (RewardsService* service = self.Get()) {
        service->FinishRun(*run);
    }
}

// Undoes what a row changed, once, whichever comes first: the end of the sequence, the stop of the
// bar or a failed start.
void RewardsService::FinishRun(CollectRun& run, const std::exception_ptr& failure) {
    if (run.finished) {
        return;
    }
    // Set before the clean-up, so a call that comes back here while counters are being moved
    // returns at once.
    run.finished = true;
    // The handler on Stopped holds the run. Dropping the subscription lets the run go and keeps a
    // later stop of the bar from reaching it.
    run.stopped.Reset();
    try {
        if (OnSlotScreen()) {
            for (const std::string& type : run.types) {
                if (const auto id = HighlightIdOf(type)) {
                    UI::HighlightCanvas::RestoreReward({*id});
                }
            }
        }
        if (withMask) {
            // No view landed: the mask must not stay over the screen.
            withMask = false;
            if (RewardsTopBar* bar = TopBar()) {
                bar->FadeMask();
            }
        }
        RestoreRaisedBars();
    } catch (...) {
        // A failure in the clean-up is logged and goes no further, so the time scale and the
        // promise below are still dealt with.
        TovuLogger::Error(std::current_exception());
    }
    // Comes before the promise settles, so its handlers, such as the one that returns the row,
    // find the normal pace and the counters back. The scale goes to 1 and not to the value it had
    // before the row.
    Engine::Time::set_timeScale(1);
    if (failure) {
        run.done.Reject(failure);
    } else {
        run.done.Resolve();
    }
}

}  // namespace Tovu::Rewards
