#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "collectibles/interfaces/ICollectiblesFtueService.h"
#include "collectibles/interfaces/ICollectiblesService.h"
#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "core/popups/IPopupService.h"
#include "core/variables/BoolVar.h"
#include "core/variables/CounterVar.h"
#include "core/variables/IntVar.h"
#include "core/variables/VarType.h"
#include "covel/interfaces/AttackData.h"
#include "covel/interfaces/ICovelService.h"
#include "covel/stories/CovelStoryModel.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "flow/flowmanager/IFlowTutorial.h"
#include "flow/screens/TransitionManager.h"
#include "flow/slot/SlotContainer.h"
#include "server/data/ClaimedReward.h"
#include "server/dictionary/DictionaryConfig.h"
#include "server/models/UserModel.h"
#include "server/records/covel/LootActionResponse.h"
#include "server/records/social/DailyGiftsData.h"
#include "server/records/social/FriendRewardsData.h"
#include "server/timers/ICountdownTimerService.h"
#include "server/user/UserManager.h"
#include "services/interfaces/IRateUsService.h"
#include "slot/controller/SlotController.h"
#include "slot/interfaces/IHapticsService.h"
#include "slot/interfaces/IRewardsService.h"
#include "social/interfaces/BonusLinkService.h"
#include "social/interfaces/IChallengesService.h"
#include "store/interfaces/ISalesService.h"

namespace Tovu::Managers {

// Owns the game scene once the loading sequence has activated it.
//
// Start: either the first-time tutorial runs (notifications first) and hands its scripted final spin to the
// slot machine, followed by the welcome bonus and the campaign bonus; or the slot screen opens at once and
// the post-login popups follow one after another (welcome bonus, album welcome, friends who joined, gifts,
// new reports or stories, soft update, daily gifts, new-covel rewards, challenges won, campaign bonus, entry
// offers, active challenge, notifications). Either way the tutorial tips follow, and the rate-us service is
// initialised at once.
//
// A step of that chain that fails is logged and the chain goes on with the next one, so the notifications
// and the tips are always set up; a collect popup that rejects (its claim failed and the player closed it)
// is one such step.
//
// Afterwards it dispatches the user-interface actions (refused while the pending-actions counter is above
// zero), requests the attack, loot, build and map features and takes their results back, opens the store and
// the album lobby under their screen names, answers the back key (popups first, then the current screen, else
// the quit dialog), unloads the game scene half a second after the version status turns 2, and restarts the
// session on the restart channel.
//
// Popups of features that are opened by name (the constants below) open through the popup service when its
// table knows the name; otherwise the step logs one line and finishes at once. A popup opened by name derives
// from the base its constant states. Main thread only.
class FlowManager : public Engine::Behaviour {
public:
    using ClaimedRewards = std::vector<Rewards::ClaimedReward>;

    static constexpr const char* kLoading = "Loading";
    static constexpr const char* kLogin = "login";
    static constexpr const char* kStore = "store";
    static constexpr const char* kCollectiblesLobby = "collectibles_lobby";
    static constexpr const char* kDialogRootTag = "DialogRoot";
    static constexpr const char* kWelcomeBonusSource = "welcomeBonus";
    static constexpr const char* kFacebookWelcomeBonusSource = "facebookWelcomeBonus";
    static constexpr const char* kSuperAttack = "superAttack";
    static constexpr const char* kSuperLoot = "superLoot";
    static constexpr const char* kGameSceneName = "GameScene";
    static constexpr float kForceUpdateUnloadDelay = 0.5f;

    // ---- Popups opened by name. Without data: Core::PromisePopup<>.
    static constexpr const char* kCollectiblesWelcomePopup = "Tovu.Collectibles.CollectiblesWelcomePopup";
    static constexpr const char* kFriendRewardsPopup = "Tovu.Social.FriendRewardsPopup";
    static constexpr const char* kGiftsPopup = "Tovu.Social.GiftsViewController";
    static constexpr const char* kCovelStoriesPopup = "Tovu.Covel.CovelStoriesPopup";
    static constexpr const char* kCovelReportPopup = "Tovu.Covel.CovelReportPopupView";
    static constexpr const char* kSettingsPopup = "Tovu.SideMenu.SettingsPopup";
    static constexpr const char* kEditGuestPopup = "Tovu.SideMenu.EditGuestPopup";
    static constexpr const char* kLeaderboardPopup = "Tovu.Social.LeaderboardController";
    static constexpr const char* kDebugInfoDialog = "Tovu.Debug.DebugInfoDialog";
    static constexpr const char* kAlbumLobbyPopup = "Tovu.Collectibles.AlbumLobbyPopup";
    static constexpr const char* kRateUsPopup = "Tovu.RateUs.RateUsPopup";
    // With data: Core::PromisePopup<Social::FriendJoinedData>, Core::PromisePopup<Social::DailyGiftsData>,
    // Core::PromisePopup<std::string> (the store's source screen).
    static constexpr const char* kFriendJoinedPopup = "Tovu.Social.FriendJoinedPopupView";
    static constexpr const char* kDailyGiftsPopup = "Tovu.Social.DailyGiftsPopup";
    static constexpr const char* kStorePopup = "Tovu.Store.StorePopupView";
    // With a result: Core::PromisePopup<std::nullptr_t, bool>.
    static constexpr const char* kFbConnectPopup = "Tovu.Social.FbConnectPopup";

    // ---- Shared objects; each left unset is taken from the shared assets when the component wakes.
    std::shared_ptr<Covel::CovelStoryModel> covelStoryModel;
    std::shared_ptr<Core::CounterVar> pendingActionsCount;
    std::shared_ptr<Core::VarType<Social::FriendRewardsData>> friendRewardsModel;
    // The tutorial switch; null counts as off.
    std::shared_ptr<Core::BoolVar> ftueEnabled;
    std::shared_ptr<Core::IntVar> versionStatus;
    std::shared_ptr<Core::VarType<std::optional<Social::DailyGiftsData>>> dailyGiftModel;
    std::shared_ptr<Core::BoolVar> isAutoSpinning;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Dictionary::DictionaryConfig> dictionaryConfig;
    std::shared_ptr<Core::Events::GameEventArg> screenShakeEvent;
    std::shared_ptr<Core::Events::GameEventArg> errorEvent;
    std::shared_ptr<Core::Events::GameEvent> refreshSpecialOfferIconsEvent;
    std::shared_ptr<Core::Events::GameEvent> hideSpecialOfferEvent;
    std::shared_ptr<Core::Events::GameEventArg> toggleTopBar;
    // Whether the covel stories replace the covel report list.
    bool covelStoriesEnabled = false;

    // ---- Services; each left unset is the registered one when the component wakes (none when not
    // registered: the steps that need it finish at once).
    std::shared_ptr<Services::IPopupService> popupService;
    std::shared_ptr<UserManager> userManager;
    std::shared_ptr<Services::ISalesService> salesService;
    std::shared_ptr<Services::ICovelService> covelService;
    std::shared_ptr<Services::ICollectiblesService> collectiblesService;
    std::shared_ptr<Services::ICollectiblesFtueService> collectiblesFtueService;
    std::shared_ptr<Services::IChallengesService> challengesService;
    std::shared_ptr<Services::BonusLinkService> bonusLinkService;
    std::shared_ptr<Services::IRateUsService> rateUsService;
    std::shared_ptr<Rewards::IRewardsService> rewardsService;
    std::shared_ptr<Haptics::IHapticsService> hapticsService;
    std::shared_ptr<Timers::ICountdownTimerService> countdownTimerService;
    // The tutorial; none: the tutorial never runs and no tip shows.
    std::shared_ptr<IFlowTutorial> ftueManager;
    // Sets up the notifications; unset: nothing to set up.
    std::function<void()> notificationInitializer;

    // ---- Scene objects; each left unset is found when the component wakes: the root tagged "GameSceneRoot",
    // the transition manager among this object's children, the others below the root (inactive included).
    Engine::Ref<Engine::GameObject> sceneRoot;
    Engine::Ref<TransitionManager> transitionManager;
    Engine::Ref<TransitionManager::AttackFeature> attackContainer;
    Engine::Ref<TransitionManager::BuildFeature> buildContainer;
    Engine::Ref<TransitionManager::LootFeature> lootContainer;
    Engine::Ref<Slot::SlotController> slotsController;
    Engine::Ref<Slot::SlotContainer> slotContainer;
    // The album entry button under which the album's reels tip shows; none: the tip gets no parent.
    Engine::Ref<Engine::Transform> enterAlbumButton;

    // Set once the entry-offer step has succeeded in this game scene.
    bool didSeeSpecialOfferPopup = false;

    // ---- Start and post-login chain.
    void Init(bool showPopups);
    Engine::Promise<> ShowPostLoginPopups();
    Engine::Promise<> ShowWelcomeBonusPopup();
    Engine::Promise<> ShowCollectiblesWelcomeIfNeeded();
    Engine::Promise<> ShowInvitedFriendsRewardPopup();
    Engine::Promise<> ShowGifts();
    Engine::Promise<> ShowNewReports();
    Engine::Promise<> ShowSoftUpdateIfNeeded();
    Engine::Promise<> CheckForDailyGifts();
    Engine::Promise<> ShowNewCovelRewardsIfNeeded();
    Engine::Promise<> ShowChallengesWonPopupIfNeeded();
    // Always resolves: its failures are answered or passed over.
    Engine::Promise<> CheckForCampaignBonus();
    // Always resolves: a failure is logged.
    Engine::Promise<> CheckForSaleOfferPopups();
    Engine::Promise<> ShowChallengesPopup(bool isPostLogin);
    Engine::Promise<> ShowGenericMessage(const std::string& message);
    Engine::Promise<> CheckForFtueMessages();
    void OnReelsActive();
    void OnBonusLinkReceivedEvent();
    void OnNewCovelStory(const std::vector<Covel::UserStoryData>& userStories);
    bool NewReportExists() const;

    // ---- Actions, features, back key, restart.
    void HandleAction(const std::string& uiActionType);
    Engine::Promise<> RequestReels();
    void RequestAttack(const Covel::AttackData& data);
    void RequestLoot(const Covel::LootActionResponse& data);
    void OnFeatureComplete(const ClaimedRewards& rewards);
    void OnFeatureError(const std::exception_ptr& exception);
    void RequestBuild();
    void RequestMap(const std::string& covelId, bool isCovelComplete);
    void HandleNewCovel();
    void RequestStore(const std::string& source);
    Engine::Promise<> RequestCollectibles();
    // The side menu under the dialog root; the chosen action goes to HandleAction, a failure to OnError.
    void RequestSideMenu();
    void RequestConnectWithFacebook();
    void HandleSpecialOfferIconClicked(const std::string& offerName);
    void RequestSalePopup() { CheckForSaleOfferPopups(); }
    void RefreshSpecialOfferIcons();
    void GoBack();
    void OnVersionStatusUpdate(int status);
    void OnError(const std::exception_ptr& exception);
    bool CanGoBack() const { return false; }
    void Restart();

    // The current screen name ("" without a transition manager).
    std::string ScreenName() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The slot machine's part of a hand-back, one place each so that a test can watch them.
    virtual void InitSlot(const std::optional<Slot::SpinResult>& result);
    virtual void HandleSlotReward(const ClaimedRewards& rewards);
    virtual void ResumeSlot();

private:
    void GetControllers();
    void Preload();
    bool ShouldSeeFtue() const;
    void InitFtue();
    void SetScreenName(const std::string& name);
    void RaiseToggleTopBar(bool show);
    void Raise(const std::shared_ptr<Core::Events::GameEvent>& channel);
    std::string Text(const char* context, const char* key) const;
    Engine::Promise<> ShowCampaignBonusRewards(const Rewards::RewardItemList& rewards);
    Engine::Promise<> AnswerCampaignFailure(const std::exception_ptr& failure);
    Engine::Promise<> CheckForReelsScreenPopups();
    Engine::Promise<> CheckForRateUs();
    void ShowAreYouSureFbConnectPopup();
    void ShakeScreen();
    void UnloadUnusedAssets();
    void SettleFeatureRun(Engine::Promise<ClaimedRewards> run);
    void ReturnFromFeature(std::function<void()> onSlot);
    void ShowTurboBuildTipIfNeeded();

    // Opens the popup named `fullName` when the popup service's table knows it, through `show` on the popup
    // as `Popup`; otherwise logs one line and resolves at once (with a default-made result).
    template <class Popup, class R = void>
    Engine::Promise<R> OpenByName(const std::string& fullName, bool tint,
                                  std::type_identity_t<std::function<Engine::Promise<R>(Popup&)>> show);
    Engine::Promise<> OpenByName(const std::string& fullName, bool tint = true);

    Engine::Subscriptions subscriptions_;
    // The real time at which the game scene unloads after version status 2; negative: none due.
    double unloadGameSceneAt_ = -1;
};

}  // namespace Tovu::Managers
