/*
 * Runs the game scene: gathers shared models, services and scene controllers, then either plays
 * the tutorial or goes straight to the slot game with a chain of popups. Awake fills the fields,
 * Start picks the path, and Init subscribes to events and starts the chain, so they must run in
 * that order. Popup steps return promises that are joined one after another; many callbacks hold a
 * Ref to this object and test it, because the scene can go while a popup is open. Later events,
 * such as a bonus link, reuse the same steps.
 */
#include "flow/flowmanager/FlowManager.h"

#include <utility>

#include "core/events/ErrorEventArgs.h"
#include "core/events/UIActionType.h"
#include "core/logger/TovuLogger.h"
#include "core/popups/QuitDialog.h"
#include "core/services/ServiceLocator.h"
#include "core/ui/HighlightCanvas.h"
#include "engine/base/Exception.h"
#include "engine/device/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "flow/loading/BootstrapHook.h"
#include "flow/loading/LoadingController.h"
#include "flow/menu/SideMenuController.h"
#include "flow/surfacing/GeneralMessagePopup.h"
#include "flow/surfacing/SoftUpdatePopup.h"
#include "server/auth/FacebookUtils.h"
#include "server/auth/LoginMethod.h"
#include "server/shared/SharedAssets.h"
#include "services/ftue/FtueManager.h"
#include "slot/collectpopups/TapToCollectPopup.h"
#include "social/interfaces/BonusLinkException.h"
#include "social/popups/AreYouSureFacebookOnlyPopup.h"
#include "social/popups/FbAreYouSurePopup.h"

namespace Tovu::Managers {

using Core::Logger::TovuLogger;
using Engine::Promise;
using Engine::Ref;
using Services::ServiceLocator;
using Services::SharedAssets;

namespace {

// A field that is already set is kept, so a service assigned before Awake wins over the locator's.
template <class T>
void TakeService(std::shared_ptr<T>& field) {
    if (!field) {
        field = ServiceLocator::TryGetS<T>();
    }
}

// Looks only when the field is empty or its object has died, which makes repeated calls cheap and
// lets them fill in what was absent before. A null root leaves the field as it is.
template <class T>
void FindBelow(Engine::GameObject* root, Ref<T>& field) {
    if (!field && root != nullptr) {
        field = Ref<T>(root->GetComponentInChildren<T>(true));
    }
}

// One step of a chain that goes on whatever the step does: a failure is logged under the step's name.
std::function<Promise<>()> Step(const char* name, std::function<Promise<>()> step) {
    return [name, step = std::move(step)] {
        // A step can fail by throwing before it returns a promise or by rejecting the promise
        // later. The throw is turned into a rejected promise, so both kinds of failure reach the
        // one Catch below and the chain moves on.
        Promise<> run;
        try {
            run = step();
        } catch (...) {
            run = Promise<>::Rejected(std::current_exception());
        }
        return run.Catch([name](const std::exception_ptr& e) {
            TovuLogger::Error(e, std::string("Post-login step ") + name + " failed");
        });
    };
}

}  // namespace

// ---- Popups by name.

template <class Popup, class R>
Promise<R> FlowManager::OpenByName(const std::string& fullName, bool tint,
                                   std::type_identity_t<std::function<Promise<R>(Popup&)>> show) {
    // What the caller gets when the popup cannot be opened by name: an already resolved promise,
    // with a default value where one is expected (false for bool). A chain of popups therefore
    // passes over an unavailable one without treating it as a failure.
    auto fallback = [] {
        if constexpr (std::is_void_v<R>) {
            return Promise<R>::Resolved();
        } else {
            return Promise<R>::Resolved(R{});
        }
    };
    UI::PopupType type{fullName, [](Engine::GameObject& root) -> Core::BasePromisePopup* {
                           return root.GetComponent<Core::BasePromisePopup>();
                       }};
    if (!popupService || !popupService->ResourcePathOf(type)) {
        TovuLogger::Log("Popup " + fullName + " is not available");
        return fallback();
    }
    Services::PopupShowRequest request;
    request.type = std::move(type);
    request.tint =
        tint ? Services::PopupShowRequest::Tint::ShowOneStepUp : Services::PopupShowRequest::Tint::Hide;
    request.pathBeforeHolder = true;
    // The lambda below captures a copy that settles this same promise. The caller thus waits for
    // the popup's own outcome and value, while the popup service gets a separate promise without a
    // value.
    Promise<R> result;
    request.show = [result, show, fullName](Core::BasePromisePopup& popup) -> Promise<> {
        // The prefab is found by name, so its component type is known only at run time. On a
        // mismatch the caller's promise is rejected, while the service gets a resolved one and can
        // finish its request normally.
        auto* typed = dynamic_cast<Popup*>(&popup);
        if (typed == nullptr) {
            result.Reject(
                Engine::InvalidOperationException("Popup " + fullName + " is not of the expected kind"));
            return Promise<>::Resolved();
        }
        if constexpr (std::is_void_v<R>) {
            return show(*typed)
                .Then([result] { result.Resolve(); })
                .Catch([result](const std::exception_ptr& e) { result.Reject(e); });
        } else {
            // A failure while showing is passed on to the caller's promise and caught there, so
            // the promise handed to the service still completes.
            return show(*typed)
                .Then([result](const R& value) { result.Resolve(value); })
                .Catch([result](const std::exception_ptr& e) { result.Reject(e); });
        }
    };
    // Open reports a failure as a returned exception. The pending check matters because show may
    // already have settled the result, and an outcome that was delivered must not be followed by a
    // second one.
    if (std::exception_ptr failure = popupService->Open(request); failure && result.IsPending()) {
        result.Reject(failure);
    }
    return result;
}

// The instances the actions open (FlowManagerActions.cpp), made here beside the template.
template Promise<> FlowManager::OpenByName<Core::PromisePopup<std::string>>(
    const std::string& fullName, bool tint, std::function<Promise<>(Core::PromisePopup<std::string>&)> show);
template Promise<bool> FlowManager::OpenByName<Core::PromisePopup<std::nullptr_t, bool>, bool>(
    const std::string& fullName, bool tint,
    std::function<Promise<bool>(Core::PromisePopup<std::nullptr_t, bool>&)> show);

Promise<> FlowManager::OpenByName(const std::string& fullName, bool tint) {
    return OpenByName<Core::PromisePopup<>>(fullName, tint,
                                            [](Core::PromisePopup<>& popup) { return popup.ShowPopup(); });
}

// ---- Lifecycle.

void FlowManager::Awake() {
    // When the game scene is entered without the bootstrap having run, the preloader scene is
    // loaded instead and the fields stay unfilled. Start makes the same test and returns early, so
    // nothing there touches the empty models.
    if (!Loading::BootstrapHook::Initialized()) {
        Engine::SceneManager::Instance().LoadScene(Loading::LoadingController::PreloaderBuildIndex);
        return;
    }
    // Each model is fetched only into an empty field, so values assigned beforehand are kept.
    if (!covelStoryModel) {
        covelStoryModel = SharedAssets::Model<Covel::CovelStoryModel>("Models/CovelStoryModel");
    }
    if (!pendingActionsCount) {
        pendingActionsCount = SharedAssets::Model<Core::CounterVar>(SharedAssets::PendingActionsCount);
    }
    if (!friendRewardsModel) {
        friendRewardsModel =
            SharedAssets::Model<Core::VarType<Social::FriendRewardsData>>("Models/FriendRewardsModel");
    }
    if (!versionStatus) {
        versionStatus = SharedAssets::Int(SharedAssets::VersionStatus);
    }
    if (!dailyGiftModel) {
        dailyGiftModel = SharedAssets::Model<Core::VarType<std::optional<Social::DailyGiftsData>>>(
            "Models/DailyGiftsModel");
    }
    if (!isAutoSpinning) {
        isAutoSpinning = SharedAssets::Model<Core::BoolVar>(SharedAssets::AutoSpin);
    }
    if (!userModel) {
        userModel = SharedAssets::User();
    }
    if (!dictionaryConfig) {
        dictionaryConfig = SharedAssets::Texts();
    }
    if (!screenShakeEvent) {
        screenShakeEvent = SharedAssets::EventArg(SharedAssets::ScreenShakeEvent);
    }
    if (!errorEvent) {
        errorEvent = SharedAssets::EventArg(SharedAssets::ErrorEvent);
    }
    if (!toggleTopBar) {
        toggleTopBar = SharedAssets::EventArg(SharedAssets::ToggleTopBarEvent);
    }
    TakeService(popupService);
    TakeService(userManager);
    TakeService(salesService);
    TakeService(covelService);
    TakeService(collectiblesService);
    TakeService(collectiblesFtueService);
    TakeService(challengesService);
    TakeService(bonusLinkService);
    TakeService(rateUsService);
    TakeService(rewardsService);
    TakeService(hapticsService);
    TakeService(countdownTimerService);
    GetControllers();
}

void FlowManager::GetControllers() {
    // The root is looked up by tag first because the containers and the slots controller are
    // searched for below it; the transition manager is searched for below this object instead.
    if (!sceneRoot) {
        sceneRoot = Ref<Engine::GameObject>(
            Engine::GameObject::FindWithTag(TransitionManager::kGameSceneRootTag, true));
    }
    if (!transitionManager) {
        transitionManager =
            Ref<TransitionManager>(gameObject()->GetComponentInChildren<TransitionManager>(true));
    }
    Engine::GameObject* root = sceneRoot.Get();
    FindBelow(root, attackContainer);
    FindBelow(root, slotsController);
    FindBelow(root, buildContainer);
    FindBelow(root, lootContainer);
    FindBelow(root, slotContainer);
}

void FlowManager::Start() {
    if (!Loading::BootstrapHook::Initialized()) {
        return;
    }
    // Comes before the choice of path, so both the tutorial and the normal start find the covels
    // preloaded and the pending counter at zero.
    Preload();
    if (ShouldSeeFtue()) {
        // Notifications are set up here because the tutorial path later calls Init(false), whose
        // short chain lacks the InitNotifications step.
        if (notificationInitializer) {
            notificationInitializer();
        }
        InitFtue();
        return;
    }
    // Also reached when the tutorial is disabled or has no manager, so the state becomes Complete
    // in those cases too.
    Ftue::FtueManager::SetFtueState(Ftue::FtueStates::Complete);
    Init(true);
    InitSlot(std::nullopt);
}

void FlowManager::Update() {
    if (Engine::Input::GetBackKeyDown()) {
        GoBack();
    }
    // A negative value means that no unload is scheduled. The deadline is in real time, so the
    // game's time scale does not delay it, and it is cleared before the call so that the unload is
    // requested once.
    if (unloadGameSceneAt_ >= 0 && Engine::Time::realtimeSinceStartup() >= unloadGameSceneAt_) {
        unloadGameSceneAt_ = -1;
        Engine::SceneManager::Instance().UnloadSceneAsync(kGameSceneName);
    }
}

void FlowManager::OnDestroy() {
    subscriptions_.Clear();
}

// The auto spin flag is refreshed from the active covel's index, with -1 standing in when there is
// no covel service. The counter must start at zero because OnBonusLinkReceivedEvent acts only at
// that value.
void FlowManager::Preload() {
    if (covelService) {
        covelService->PreloadCovels();
    }
    if (userModel) {
        userModel->RefreshAutoSpinUnlockedFlag(covelService ? covelService->ActiveCovelIndex() : -1);
    }
    pendingActionsCount->value = 0;
}

bool FlowManager::ShouldSeeFtue() const {
    if (!ftueManager || !ftueEnabled || !ftueEnabled->value || Ftue::FtueManager::IsFtueComplete()) {
        return false;
    }
    // New players see the tutorial, and so does a player who started it earlier without completing
    // it.
    const bool isNewUser = userManager && userManager->IsNewUser();
    return isNewUser || Ftue::FtueManager::FtueState() == Ftue::FtueStates::Started;
}

void FlowManager::InitFtue() {
    Ref<FlowManager> self(this);
    // Shared by the success and failure paths, so the slot game opens even when the tutorial
    // fails. It does nothing if this object has gone in the meantime.
    auto handOver = [self] {
        if (!self) {
            return;
        }
        if (self->transitionManager && self->slotContainer) {
            self->transitionManager->SwitchState(self->slotContainer.Get(), TransitionManager::kSlot, true);
        }
        if (self->slotsController) {
            self->slotsController->gameObject()->SetActive(true);
        }
        // Passes on the tutorial's end spin result, where the normal start passes nullopt.
        self->InitSlot(self->ftueManager->GetEndSpinResult());
    };
    ftueManager->Enter()
        .Then([self, handOver](const std::string&) {
            handOver();
            if (self) {
                self->Init(false);
            }
        })
        .Catch([handOver](const std::exception_ptr& e) {
            TovuLogger::Error(e, std::string("The tutorial failed"));
            handOver();
        });
}

void FlowManager::Init(bool showPopups) {
    SetScreenName(kLoading);
    // Clearing first keeps a second Init from leaving two subscriptions to the same event, which
    // would run each handler twice.
    subscriptions_.Clear();
    subscriptions_.Add(covelStoryModel->Updated, this, &FlowManager::OnNewCovelStory);
    subscriptions_.Add(versionStatus->Updated, this, &FlowManager::OnVersionStatusUpdate);
    if (bonusLinkService) {
        subscriptions_.Add(bonusLinkService->BonusLinkReceivedEvent(), this,
                           &FlowManager::OnBonusLinkReceivedEvent);
    }
    if (covelService) {
        covelService->CacheNextCovel();
    }
    RequestReels();
    Ref<FlowManager> self(this);
    Promise<> popups;
    // The full chain is for a normal login. After the tutorial a shorter one runs, with just the
    // welcome bonus and the campaign bonus.
    if (showPopups) {
        popups = ShowPostLoginPopups();
    } else {
        popups = Promise<>::Sequence({
            Step("ShowWelcomeBonusPopup", [self] { return self->ShowWelcomeBonusPopup(); }),
            Step("CheckForCampaignBonus", [self] { return self->CheckForCampaignBonus(); }),
        });
    }
    // Tutorial messages wait for the popup chain to end. Step turns failures into log entries, so
    // one failed popup does not keep this part from running.
    popups.Then([self] { return self ? self->CheckForFtueMessages() : Promise<>::Resolved(); }).Done();
    if (rateUsService) {
        rateUsService->Init();
    }
}

// The list order is the order in which the player meets the popups, since each step starts after
// the one before it has settled. Steps with nothing to show resolve at once. Notifications are set
// up last, when the popup steps are through.
Promise<> FlowManager::ShowPostLoginPopups() {
    Ref<FlowManager> self(this);
    // Each step reaches this object through `self`: a game scene that goes mid-chain ends it quietly.
    auto on = [self](Promise<> (FlowManager::*member)()) {
        return [self, member] { return self ? ((*self).*member)() : Promise<>::Resolved(); };
    };
    return Promise<>::Sequence({
        Step("ShowWelcomeBonusPopup", on(&FlowManager::ShowWelcomeBonusPopup)),
        Step("ShowCollectiblesWelcomeIfNeeded", on(&FlowManager::ShowCollectiblesWelcomeIfNeeded)),
        Step("ShowInvitedFriendsRewardPopup", on(&FlowManager::ShowInvitedFriendsRewardPopup)),
        Step("ShowGifts", on(&FlowManager::ShowGifts)),
        Step("ShowNewReports", on(&FlowManager::ShowNewReports)),
        Step("ShowSoftUpdateIfNeeded", on(&FlowManager::ShowSoftUpdateIfNeeded)),
        Step("CheckForDailyGifts", on(&FlowManager::CheckForDailyGifts)),
        Step("ShowNewCovelRewardsIfNeeded", on(&FlowManager::ShowNewCovelRewardsIfNeeded)),
        Step("ShowChallengesWonPopupIfNeeded", on(&FlowManager::ShowChallengesWonPopupIfNeeded)),
        Step("CheckForCampaignBonus", on(&FlowManager::CheckForCampaignBonus)),
        Step("CheckForSaleOfferPopups", on(&FlowManager::CheckForSaleOfferPopups)),
        Step("ShowChallengesPopup",
             [self] { return self ? self->ShowChallengesPopup(true) : Promise<>::Resolved(); }),
        Step("InitNotifications",
             [self] {
                 if (self && self->notificationInitializer) {
                     self->notificationInitializer();
                 }
                 return Promise<>::Resolved();
             }),
    });
}

// ---- The steps.

Promise<> FlowManager::ShowWelcomeBonusPopup() {
    if (!rewardsService || !popupService) {
        return Promise<>::Resolved();
    }
    // The bonus source depends on whether the player is logged in with Facebook. An empty claim
    // token means there is nothing to claim under that source, so no popup appears.
    const std::string source =
        Services::FacebookUtils::IsLoggedIn() ? kFacebookWelcomeBonusSource : kWelcomeBonusSource;
    if (rewardsService->GetClaimToken(source).empty()) {
        return Promise<>::Resolved();
    }
    Rewards::TapToCollectData data;
    data.claimableSource = source;
    data.showCollectTargets = false;
    data.debug = false;
    data.showConfetti = true;
    data.subtitle = "Tutorial Completed!";
    return popupService->CreateAndShowPopup<Rewards::TapToCollectPopup, Rewards::TapToCollectData>(data,
                                                                                                   false);
}

Promise<> FlowManager::ShowCollectiblesWelcomeIfNeeded() {
    if (!collectiblesService || !collectiblesService->ShouldShowWelcomeScreen()) {
        return Promise<>::Resolved();
    }
    return OpenByName(kCollectiblesWelcomePopup);
}

Promise<> FlowManager::ShowInvitedFriendsRewardPopup() {
    // One popup is queued for each friend who joined, followed by a single rewards popup: two
    // friends make three steps. With no friends the rewards popup is left out as well.
    const auto& joined = friendRewardsModel->value.friendsJoinedData;
    if (!joined || joined->empty()) {
        return Promise<>::Resolved();
    }
    Ref<FlowManager> self(this);
    std::vector<std::function<Promise<>()>> steps;
    for (const Social::FriendJoinedData& friendJoined : *joined) {
        // Captures the friend's data by value, because the step runs later, when the model's list
        // may have been replaced.
        steps.push_back([self, friendJoined] {
            if (!self) {
                return Promise<>::Resolved();
            }
            return self->OpenByName<Core::PromisePopup<Social::FriendJoinedData>>(
                kFriendJoinedPopup, true,
                [friendJoined](Core::PromisePopup<Social::FriendJoinedData>& popup) {
                    return popup.ShowPopup(friendJoined);
                });
        });
    }
    steps.push_back([self] { return self ? self->OpenByName(kFriendRewardsPopup) : Promise<>::Resolved(); });
    return Promise<>::Sequence(std::move(steps));
}

Promise<> FlowManager::ShowGifts() {
    // Has no condition of its own: OpenByName resolves at once when the popup is not available.
    return OpenByName(kGiftsPopup);
}

bool FlowManager::NewReportExists() const {
    return covelStoryModel && covelStoryModel->HasNewStory();
}

Promise<> FlowManager::ShowNewReports() {
    if (!NewReportExists()) {
        return Promise<>::Resolved();
    }
    // The flag picks which of two popups presents the new story.
    return OpenByName(covelStoriesEnabled ? kCovelStoriesPopup : kCovelReportPopup);
}

Promise<> FlowManager::ShowSoftUpdateIfNeeded() {
    if (!versionStatus || versionStatus->value != 1 || !popupService) {
        return Promise<>::Resolved();
    }
    return popupService->CreateAndShowPopup<Surfacing::Scripts::SoftUpdatePopup>();
}

Promise<> FlowManager::CheckForDailyGifts() {
    const auto& gifts = dailyGiftModel->value;
    if (!gifts || gifts->days.empty()) {
        return Promise<>::Resolved();
    }
    // Copied out of the model, so an update that arrives before the popup shows cannot change or
    // remove the data in use.
    const Social::DailyGiftsData data = *gifts;
    return OpenByName<Core::PromisePopup<Social::DailyGiftsData>>(
        kDailyGiftsPopup, true,
        [data](Core::PromisePopup<Social::DailyGiftsData>& popup) { return popup.ShowPopup(data); });
}

Promise<> FlowManager::ShowNewCovelRewardsIfNeeded() {
    return covelService ? covelService->ShowNewCovelRewardsIfNeeded() : Promise<>::Resolved();
}

Promise<> FlowManager::ShowChallengesWonPopupIfNeeded() {
    return challengesService ? challengesService->CheckChallengeRewardPopup() : Promise<>::Resolved();
}

Promise<> FlowManager::CheckForCampaignBonus() {
    if (!bonusLinkService || !bonusLinkService->HasBonusLink()) {
        return Promise<>::Resolved();
    }
    Ref<FlowManager> self(this);
    // Settled by hand so that callers get a promise that resolves whether the reward was shown,
    // the claim failed or this object went away. Code that chains on it need not handle campaign
    // errors.
    Promise<> done;
    bonusLinkService->CollectReward()
        .Then([self](const Rewards::RewardItemList& rewards) {
            return self ? self->ShowCampaignBonusRewards(rewards) : Promise<>::Resolved();
        })
        .Then([done] { done.Resolve(); })
        .Catch([self, done](const std::exception_ptr& failure) {
            if (!self) {
                done.Resolve();
                return;
            }
            // Finally resolves the outer promise even if the message popup itself fails; the empty
            // Catch then absorbs that failure, so it is not left unhandled.
            self->AnswerCampaignFailure(failure).Finally([done] { done.Resolve(); }).Catch([] {});
        });
    return done;
}

Promise<> FlowManager::ShowCampaignBonusRewards(const Rewards::RewardItemList& rewards) {
    if (!popupService) {
        return Promise<>::Resolved();
    }
    Rewards::TapToCollectData data;
    data.title = Text("Rewards", "campaign_bonus_rewards_title");
    data.subtitle = Text("Rewards", "campaign_bonus_rewards_subtitle");
    data.rewardItems = rewards;
    data.showConfetti = false;
    data.showCollectTargets = false;
    // The callback captures the model and not this object, so listeners are still told about the
    // user's new state if the scene goes while the popup is open. They are notified after the
    // popup's promise resolves, not when it opens.
    std::shared_ptr<User::UserModel> user = userModel;
    return popupService
        ->CreateAndShowPopup<Rewards::TapToCollectPopup, Rewards::TapToCollectData>(data, false)
        .Then([user] {
            if (user) {
                user->NotifyAll();
            }
        });
}

Promise<> FlowManager::AnswerCampaignFailure(const std::exception_ptr& failure) {
    using Campaigns::Exception::BonusLinkException;
    // Only a BonusLinkException leads to a message for the player. Other errors are logged and the
    // flow continues.
    const BonusLinkException* bonus = Engine::AsException<BonusLinkException>(failure);
    if (bonus == nullptr) {
        TovuLogger::Warn("Campaign bonus failed", failure);
        return Promise<>::Resolved();
    }
    switch (bonus->ErrorCode) {
        case BonusLinkException::AlreadyClaimedErrorCode:
            return ShowGenericMessage(Text("SurfacingAndPopups", "fb_post_bonus_already_collect"));
        // A link without a campaign is passed over silently, unlike one that was already claimed
        // or has expired, which are explained to the player.
        case BonusLinkException::NoCampaignErrorCode:
            return Promise<>::Resolved();
        case BonusLinkException::ExpiredErrorCode:
            return ShowGenericMessage(Text("SurfacingAndPopups", "fb_post_bonus_expired"));
        default:
            return ShowGenericMessage("");
    }
}

Promise<> FlowManager::ShowGenericMessage(const std::string& message) {
    if (!popupService) {
        return Promise<>::Resolved();
    }
    return popupService->CreateAndShowPopup<Surfacing::GeneralMessagePopup, std::string>(message);
}

Promise<> FlowManager::CheckForSaleOfferPopups() {
    // The special offer is hidden before the offers open, and the icons are refreshed once they
    // are done.
    Raise(hideSpecialOfferEvent);
    Ref<FlowManager> self(this);
    Promise<> offers;
    // ShowOfferPopups may throw before it gives a promise. Turning that into a rejection sends it
    // through the same Catch, so the icon refresh below still happens.
    try {
        offers = salesService ? salesService->ShowOfferPopups(Store::SpecialOfferLocations::Entry)
                              : Promise<>::Resolved();
    } catch (...) {
        offers = Promise<>::Rejected(std::current_exception());
    }
    return offers
        .Then([self] {
            if (self) {
                // Set after the offers finish without an error, and also when there is no sales
                // service. CheckForReelsScreenPopups reads it to decide whether to show the offers
                // again.
                self->didSeeSpecialOfferPopup = true;
            }
        })
        .Catch([](const std::exception_ptr& e) { TovuLogger::Error(e, std::string("Entry offers failed")); })
        .Then([self] {
            if (self) {
                self->Raise(self->refreshSpecialOfferIconsEvent);
            }
        });
}

Promise<> FlowManager::ShowChallengesPopup(bool isPostLogin) {
    // Needs both a ready challenge and a running timer; otherwise it resolves without a popup.
    if (!challengesService || !challengesService->IsChallengeReady() ||
        !challengesService->IsChallengeTimerActive()) {
        return Promise<>::Resolved();
    }
    return challengesService->ShowChallengesPopup(isPostLogin);
}

Promise<> FlowManager::CheckForFtueMessages() {
    // Refreshed at the start because the callback below reads autoSpinUnlocked, and the active
    // covel may have changed since Preload.
    if (userModel) {
        userModel->RefreshAutoSpinUnlockedFlag(covelService ? covelService->ActiveCovelIndex() : -1);
    }
    // The album step comes first; the slot tutorials wait for it to finish, or start directly when
    // there is no such service.
    Promise<> album = collectiblesFtueService
                          ? collectiblesFtueService->EnterStepForLocation(
                                Collectibles::CollectiblesFtueLocation::Reels, enterAlbumButton.Get())
                          : Promise<>::Resolved();
    Ref<FlowManager> self(this);
    return album.Then([self]() -> Promise<> {
        if (!self || !self->ftueManager) {
            return Promise<>::Resolved();
        }
        Engine::Transform* slot = self->slotsController ? self->slotsController->transform() : nullptr;
        // At most one slot tutorial runs in a call, with multi-bet ahead of auto spin. The seen
        // flag is set after the step completes, so a step that fails or is cut short is not marked
        // as seen.
        if (self->ftueManager->CanSeeMultiBet()) {
            return self->ftueManager->EnterMultiBetStep(slot).Then(
                [] { Ftue::FtueManager::SetDidSeeMultiBet(true); });
        }
        const bool unlocked = self->userModel && self->userModel->autoSpinUnlocked->value;
        // Read here, after the album step, so it reflects what the reels are doing now. The auto
        // spin tutorial is held back while they spin and can be offered on a later call.
        const bool busy = self->slotsController && self->slotsController->SpinningOrAutoSpin();
        if (unlocked && self->ftueManager->CanSeeAutoSpin() && !busy) {
            return self->ftueManager->EnterAutoSpinStep(slot).Then(
                [] { Ftue::FtueManager::SetDidSeeAutoSpin(true); });
        }
        return Promise<>::Resolved();
    });
}

void FlowManager::OnReelsActive() {
    const std::string previous = transitionManager ? transitionManager->PreviousState() : "";
    // Coming from login or loading, the chain started by Init already handles the popups; running
    // these too would open a second set alongside it.
    if (previous == kLogin || previous == kLoading) {
        return;
    }
    Raise(refreshSpecialOfferIconsEvent);
    CheckForReelsScreenPopups().Done();
}

Promise<> FlowManager::CheckForReelsScreenPopups() {
    // Read before the chain starts, so the choice below rests on whether offers had been seen on
    // arrival. If not, the offers are shown now; on later visits the collectibles welcome gets its
    // turn instead.
    const bool sawOffers = didSeeSpecialOfferPopup;
    Ref<FlowManager> self(this);
    return CheckForCampaignBonus()
        .Then([self, sawOffers] {
            if (!self) {
                return Promise<>::Resolved();
            }
            return sawOffers ? self->ShowCollectiblesWelcomeIfNeeded() : self->CheckForSaleOfferPopups();
        })
        .Then([self] { return self ? self->CheckForFtueMessages() : Promise<>::Resolved(); });
}

void FlowManager::OnBonusLinkReceivedEvent() {
    // A link that arrives while actions are pending is not collected here. Its bonus can still be
    // picked up by the next campaign check, such as the one made when the reels become active.
    if (pendingActionsCount->value == 0) {
        CheckForCampaignBonus().Done();
    }
}

void FlowManager::OnNewCovelStory(const std::vector<Covel::UserStoryData>& userStories) {
    // The shake is limited to the build and slot screens; a story that arrives on another screen
    // is ignored here.
    const std::string screen = ScreenName();
    if (screen != TransitionManager::kBuild && screen != TransitionManager::kSlot) {
        return;
    }
    // Nothing to shake for when no player, or the first player, has no story.
    if (userStories.empty() || userStories.front().stories.empty() || !userStories.front().stories.front()) {
        return;
    }
    // Only the first story of the first player is examined, so a real-time story further down the
    // list does not cause a shake.
    if (userStories.front().stories.front()->isRealTime) {
        ShakeScreen();
    }
}

void FlowManager::ShakeScreen() {
    // Shake and haptics are independent, so either one works when the other is absent.
    if (screenShakeEvent) {
        screenShakeEvent->Raise("minor");
    }
    if (hapticsService) {
        hapticsService->LightImpact();
    }
}

}  // namespace Tovu::Managers
