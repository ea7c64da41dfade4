#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/IInitializable.h"
#include "core/ui/UIAnimatedItem.h"
#include "core/variables/VarType.h"
#include "engine/async/Promise.h"
#include "engine/async/Routine.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/scene/Transform.h"
#include "server/api/ApiService.h"
#include "server/models/ClaimableRewardsListModel.h"
#include "server/models/ScreenStateData.h"
#include "server/models/UserModel.h"
#include "server/records/collectibles/PackData.h"
#include "server/timers/IProgressIndicatorService.h"
#include "slot/interfaces/IRewardsService.h"
#include "slot/interfaces/ISoundService.h"
#include "slot/rewards/RewardsTopBar.h"
#include "slot/rewards/RewardsTypeToTemplateMap.h"

namespace Tovu::UI {
class DynamicPacksView;
}

namespace Tovu::Rewards {

// The rewards service: claims a token on the server, answers what waits for a claim by source, and holds the
// table of view templates, fly templates, collect sounds and highlight ids of reward and collect types.
//
//   resources/RewardsService.json: {"$type": "RewardsService", "typeToTemplateMap": {...} or the resource
//   path of a "RewardsTypeToTemplateMap" asset, optionally "claimableRewardsModel" (a resource path),
//   "rewardCollectDelay" and "collectAnimationTimeScale"}. Load() fills the models the file leaves out with
//   the shared ones (below).
//
// The claimable list belongs to the state manager, which writes every reply into it; this service only
// reads it. A claim needs the server client and the progress indicator: Init takes those the builder left
// unset from the service locator; one still missing fails the claim (logged and rejected).
//
// The collect animation. Each view of a reward row shrinks away and its value flies onto its counter: gold
// and spins as a burst of particles (RewardAnimationService; the template kinds ExplodeGold and ExplodeSpin,
// the fly data of typeToAnimationDataMap), card packs as the pack pictures of the row's multi-pack view. The
// destinations are the CollectAnimationTargets of the collect types: "TopBarGold", "SpinsBar" (on the slot
// screen) or "TopBarSpins", "Shields", "Packs". The state manager stores gold, spins and shields silently,
// so a counter moves when the first particle of its burst arrives: this service notifies the model then.
// While a row plays, the game runs at collectAnimationTimeScale and the top-bar counters involved sit on the
// rewards layer (the scene's RewardsTopBar) above its dark mask; the end step puts them back and the time
// scale back to 1, also when views failed, and also when the rewards top bar is disabled or destroyed
// mid-way (the row is then put back as well when it still exists, and the row's promise resolves). Main
// thread only.
class RewardsService : public Engine::Object,
                       public IRewardsService,
                       public Core::ServiceLocator::IInitializable {
public:
    static constexpr const char* Path = "RewardsService";
    static constexpr const char* kTypeName = "RewardsService";
    static constexpr const char* kIndicatorId = "dummy";
    static constexpr const char* kClaimableRewardsPath = "Models/ClaimableRewardsListModel";
    static constexpr const char* kPackTypeNotSupported = "This reward pack type is not supported: ";
    static constexpr const char* kRewardTypeNotSupported = "This reward type is not supported: ";
    static constexpr const char* kNoClaimedRewards = "The claim reply carries no claimed rewards";
    static constexpr const char* kPacksModelPath = "Models/PacksModel";
    static constexpr const char* kSlotScreen = "slot";
    static constexpr const char* kNoCollectTarget = "AnimateReward: Can't find collect target for type: ";
    static constexpr const char* kMissingRaisedItem = "uiAnimatedItem is null";
    static constexpr const char* kNoTopBar = "No rewards top bar in the loaded scenes";

    // ---- Set on the asset.
    // What waits for a claim (shared with the state manager).
    std::shared_ptr<ClaimableRewardsListModel> claimableRewardsModel;
    std::shared_ptr<RewardsTypeToTemplateMap> typeToTemplateMap;
    // The player, notified when collected rewards land.
    std::shared_ptr<User::UserModel> userModel;
    // The card packs the player holds (the album's packs model, held by its value type), notified when cards
    // or packs land. Unset: Init takes the shared model at kPacksModelPath when one is there.
    std::shared_ptr<Core::VarType<Collectibles::PacksData>> packsModel;
    // The current screen; "slot" changes where collected spins fly.
    std::shared_ptr<User::ScreenStateData> screenState;
    // Seconds between the starts of two views' collect animations.
    float rewardCollectDelay = 1.f;
    // The global time scale while a collect animation plays.
    float collectAnimationTimeScale = 1.4f;

    // ---- Run time: the top-bar counters currently raised above the collect mask, and the hidden targets
    // shown for a collect animation that must be hidden again.
    std::vector<Engine::Ref<Engine::Transform>> highlightedItems;
    std::vector<Engine::Ref<UI::UIAnimatedItem>> visibleRewardTargets;
    // The rewards top bar last found (TopBar).
    Engine::Ref<RewardsTopBar> topBar;
    // The running row uses the mask and has not faded it yet.
    bool withMask = false;

    // ---- The services a claim and a sound need; those left unset are taken from the locator at Init.
    std::shared_ptr<Services::API::ApiService> apiService;
    std::shared_ptr<Timers::IProgressIndicatorService> indicatorService;
    // Without one, collect sounds are not played.
    std::shared_ptr<Audio::ISoundService> soundService;

    // The asset at Path with its missing models filled in: the shared claimable list, player and screen
    // state. Null (with the database's log line) when the resource is missing. Registers the asset kinds
    // first.
    static std::shared_ptr<RewardsService> Load();

    // Empties the run-time lists, takes the unset services from the locator and an unset packs model from
    // the shared assets. Called after every successful login.
    void Init() override;

    // Starts the indicator "dummy", posts the token, and once the state manager has written the reply
    // resolves with the `reward` of every claimed entry in reply order, then stops the indicator. A failed
    // request, or a reply without claimed rewards, is logged as an error and rejects; the indicator is
    // stopped after the caller's handlers have run, either way.
    Engine::Promise<RewardItemList> ClaimRewards(const std::string& claimToken) override;
    std::string GetClaimToken(const std::string& claimSource) const override;
    std::optional<RewardItemList> GetRewardsForClaimSource(const std::string& claimSource) const override;
    std::vector<std::string> GetAllClaimedTokens(const std::string& claimSource) const override;
    std::optional<ClaimableRewards> GetBySource(const std::string& claimSource) const override;

    // The kind is chosen from the item: a card pack by its pack type ("large", "medium", "small"; whatever
    // `explode`), a letter token, "spins" and "gold" (their burst kinds when `explode`). Any other pack type
    // or reward type throws Core::TovuException. Empty when the map has no template of the kind.
    std::string GetRewardTemplate(const RewardItem& item, bool explode) const override;
    std::string GetRewardTemplate(RewardTemplateType kind) const override;
    std::string GetResourcePathFromType(const std::string& collectType) const override;
    void PlayRewardSound(const std::string& collectType) override;

    // The whole row, its views one after another rewardCollectDelay seconds apart (scaled time), from under
    // the rewards top bar; afterwards the row goes back under its parent (scale 1) and is cleared, or is
    // destroyed when it had no parent. With `useMask` the mask shows until the first view has landed, then
    // fades. A failed view is logged and the others go on. Rejected, with nothing changed, without a row or
    // without a rewards top bar.
    Engine::Promise<> AnimateRewardLayer(UI::GenericRewardsView* rewardsLayer, bool useMask) override;
    // One view: it shrinks (RewardView::ScaleOut), on the slot screen the screen items of its highlight id
    // move onto the rewards layer, and its item flies (a multi-pack view flies its packs to "Packs", every
    // landing notifying the packs model and shaking the target). Rejected when the view's reward type has no
    // collect type, no burst template or no fly data.
    Engine::Promise<> AnimateRewardView(UI::RewardView* rewards, bool hideTarget) override;
    // The burst of one item from `source` to its counter; with `showAndHideTarget` the item's top-bar
    // counter is raised for it and hidden again afterwards (off the slot screen). The model of the type is
    // notified when the first particle arrives, or when the burst ends without one. No target even after
    // raising the counter: an error line and a resolved promise. Rejected with GetRewardTemplate's and
    // CollectTypeOf's failures, and without a burst template or fly data for the type.
    Engine::Promise<> AnimateRewardItem(const std::shared_ptr<RewardItem>& rewardItem,
                                        Engine::Transform* source, bool showAndHideTarget) override;
    void HighlightBars(UI::GenericRewardsView* rewardsLayer) override;
    void HighlightBars(const RewardItemList& rewardItems) override;
    void HideHighlightedBars() override;
    // The first active rewards top bar in the loaded scenes, kept until it is destroyed.
    RewardsTopBar* TopBar() override;

    // The name of the CollectAnimationTarget a reward type flies to. Throws ArgumentOutOfRangeException
    // ("Reward type xp doesn't have a defined mapping to collect target") for a type that has none.
    static std::string CollectTypeOf(const std::string& rewardType, bool onSlotScreen);

private:
    struct CollectRun;

    const std::vector<ClaimableRewards>* Claimable() const;
    bool OnSlotScreen() const;
    std::optional<std::string> HighlightIdOf(const std::string& rewardType) const;
    // The top-bar item of a reward type: the rewards top bar's entry, which on the slot screen counts only
    // while it is active.
    UI::UIAnimatedItem* TopBarItem(const std::string& rewardType);
    // Shows the item of the type when it is hidden (to hide it again afterwards) and moves it onto the
    // rewards layer; the item, or null when there is none.
    UI::UIAnimatedItem* RaiseBar(const std::string& rewardType);
    void HighlightTypes(const std::vector<std::string>& rewardTypes);
    // Puts every raised item back and hides the items that were shown for the animation.
    void RestoreRaisedBars();
    // Off the slot screen, hides the item; a resolved promise on the slot screen or without an item.
    Engine::Promise<> HideToggleTarget(UI::UIAnimatedItem* item);
    Engine::Promise<> AnimatePacks(UI::DynamicPacksView& view);
    void OnViewLanded(const std::string& rewardType, bool hideTarget);
    Engine::Promise<> RunViews(const std::vector<Engine::Ref<UI::RewardView>>& views, bool useMask);
    static Engine::Routine ViewSequence(Engine::Ref<RewardsService> self, std::shared_ptr<CollectRun> run);
    void FinishRun(CollectRun& run, const std::exception_ptr& failure = nullptr);
};

// Makes the "RewardsService" and "RewardsTypeToTemplateMap" asset kinds (and the claimable-list kind) known.
// Calling again changes nothing.
void RegisterRewardsServiceAssetTypes(
    Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Rewards
