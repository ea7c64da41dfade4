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

template <class T>
void TakeService(std::shared_ptr<T>& field) {
    if (!field) {
        field = ServiceLocator::TryGetS<T>();
    }
}

template <class T>
void FindBelow(Engine::GameObject* root, Ref<T>& field) {
    if (!field && root != nullptr) {
        field = Ref<T>(root->GetComponentInChildren<T>(true));
    }
}

// One step of a chain that goes on whatever the step does: a failure is logged under the step's name.
std::function<Promise<>()> Step(const char* name, std::function<Promise<>()> step) {
    return [name, step = std::move(step)] {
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

// Asks the transition manager for the feature. Without a transition manager, or without the feature's screen
// in this game scene, the request fails at once and the caller returns to the slot screen.
template <Covel::IFeatureData T>
Promise<FlowManager::ClaimedRewards> RequestFeatureRun(
    TransitionManager* transitions, const T& data, FeatureController<T, FlowManager::ClaimedRewards>* feature,
    const std::string& state, bool super) {
    using Run = Promise<FlowManager::ClaimedRewards>;
    if (transitions == nullptr) {
        return Run::Rejected(Engine::InvalidOperationException("No transition manager for the " + state));
    }
    if (feature == nullptr) {
        return Run::Rejected(Engine::InvalidOperationException("No " + state + " screen in the game scene"));
    }
    return super ? transitions->RequestSuperFeature(data, feature, state)
                 : transitions->RequestFeature(data, feature, state);
}

}  // namespace

// ---- Popups by name.

template <class Popup, class R>
Promise<R> FlowManager::OpenByName(const std::string& fullName, bool tint,
                                   std::type_identity_t<std::function<Promise<R>(Popup&)>> show) {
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
    Promise<R> result;
    request.show = [result, show, fullName](Core::BasePromisePopup& popup) -> Promise<> {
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
            return show(*typed)
                .Then([result](const R& value) { result.Resolve(value); })
                .Catch([result](const std::exception_ptr& e) { result.Reject(e); });
        }
    };
    if (std::exception_ptr failure = popupService->Open(request); failure && result.IsPending()) {
        result.Reject(failure);
    }
    return result;
}

Promise<> FlowManager::OpenByName(const std::string& fullName, bool tint) {
    return OpenByName<Core::PromisePopup<>>(fullName, tint,
                                            [](Core::PromisePopup<>& popup) { return popup.ShowPopup(); });
}

// ---- Lifecycle.

void FlowManager::Awake() {
    if (!Loading::BootstrapHook::Initialized()) {
        Engine::SceneManager::Instance().LoadScene(Loading::LoadingController::PreloaderBuildIndex);
        return;
    }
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
    Preload();
    if (ShouldSeeFtue()) {
        if (notificationInitializer) {
            notificationInitializer();
        }
        InitFtue();
        return;
    }
    Ftue::FtueManager::SetFtueState(Ftue::FtueStates::Complete);
    Init(true);
    InitSlot(std::nullopt);
}

void FlowManager::Update() {
    if (Engine::Input::GetBackKeyDown()) {
        GoBack();
    }
    if (unloadGameSceneAt_ >= 0 && Engine::Time::realtimeSinceStartup() >= unloadGameSceneAt_) {
        unloadGameSceneAt_ = -1;
        Engine::SceneManager::Instance().UnloadSceneAsync(kGameSceneName);
    }
}

void FlowManager::OnDestroy() {
    subscriptions_.Clear();
}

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
    const bool isNewUser = userManager && userManager->IsNewUser();
    return isNewUser || Ftue::FtueManager::FtueState() == Ftue::FtueStates::Started;
}

void FlowManager::InitFtue() {
    Ref<FlowManager> self(this);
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
    if (showPopups) {
        popups = ShowPostLoginPopups();
    } else {
        popups = Promise<>::Sequence({
            Step("ShowWelcomeBonusPopup", [self] { return self->ShowWelcomeBonusPopup(); }),
            Step("CheckForCampaignBonus", [self] { return self->CheckForCampaignBonus(); }),
        });
    }
    popups.Then([self] { return self ? self->CheckForFtueMessages() : Promise<>::Resolved(); }).Done();
    if (rateUsService) {
        rateUsService->Init();
    }
}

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
    const auto& joined = friendRewardsModel->value.friendsJoinedData;
    if (!joined || joined->empty()) {
        return Promise<>::Resolved();
    }
    Ref<FlowManager> self(this);
    std::vector<std::function<Promise<>()>> steps;
    for (const Social::FriendJoinedData& friendJoined : *joined) {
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
    return OpenByName(kGiftsPopup);
}

bool FlowManager::NewReportExists() const {
    return covelStoryModel && covelStoryModel->HasNewStory();
}

Promise<> FlowManager::ShowNewReports() {
    if (!NewReportExists()) {
        return Promise<>::Resolved();
    }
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
    const BonusLinkException* bonus = Engine::AsException<BonusLinkException>(failure);
    if (bonus == nullptr) {
        TovuLogger::Warn("Campaign bonus failed", failure);
        return Promise<>::Resolved();
    }
    switch (bonus->ErrorCode) {
        case BonusLinkException::AlreadyClaimedErrorCode:
            return ShowGenericMessage(Text("SurfacingAndPopups", "fb_post_bonus_already_collect"));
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
    Raise(hideSpecialOfferEvent);
    Ref<FlowManager> self(this);
    Promise<> offers;
    try {
        offers = salesService ? salesService->ShowOfferPopups(Store::SpecialOfferLocations::Entry)
                              : Promise<>::Resolved();
    } catch (...) {
        offers = Promise<>::Rejected(std::current_exception());
    }
    return offers
        .Then([self] {
            if (self) {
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
    if (!challengesService || !challengesService->IsChallengeReady() ||
        !challengesService->IsChallengeTimerActive()) {
        return Promise<>::Resolved();
    }
    return challengesService->ShowChallengesPopup(isPostLogin);
}

Promise<> FlowManager::CheckForFtueMessages() {
    if (userModel) {
        userModel->RefreshAutoSpinUnlockedFlag(covelService ? covelService->ActiveCovelIndex() : -1);
    }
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
        if (self->ftueManager->CanSeeMultiBet()) {
            return self->ftueManager->EnterMultiBetStep(slot).Then(
                [] { Ftue::FtueManager::SetDidSeeMultiBet(true); });
        }
        const bool unlocked = self->userModel && self->userModel->autoSpinUnlocked->value;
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
    if (previous == kLogin || previous == kLoading) {
        return;
    }
    Raise(refreshSpecialOfferIconsEvent);
    CheckForReelsScreenPopups().Done();
}

Promise<> FlowManager::CheckForReelsScreenPopups() {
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
    if (pendingActionsCount->value == 0) {
        CheckForCampaignBonus().Done();
    }
}

void FlowManager::OnNewCovelStory(const std::vector<Covel::UserStoryData>& userStories) {
    const std::string screen = ScreenName();
    if (screen != TransitionManager::kBuild && screen != TransitionManager::kSlot) {
        return;
    }
    // Nothing to shake for when no player, or the first player, has no story.
    if (userStories.empty() || userStories.front().stories.empty() || !userStories.front().stories.front()) {
        return;
    }
    if (userStories.front().stories.front()->isRealTime) {
        ShakeScreen();
    }
}

void FlowManager::ShakeScreen() {
    if (screenShakeEvent) {
        screenShakeEvent->Raise("minor");
    }
    if (hapticsService) {
        hapticsService->LightImpact();
    }
}

// ---- Actions.

void FlowManager::HandleAction(const std::string& action) {
    using T = Core::Events::UIActionType;
    if (pendingActionsCount->value > 0) {
        if (isAutoSpinning && isAutoSpinning->value) {
            isAutoSpinning->SetAndNotify(false);
        }
        TovuLogger::Log("Request " + action + " but pending actions count is not 0");
        return;
    }
    // What an action opens is not waited for; a failure of it reaches the unhandled-failure report.
    if (action == T::Spin) {
        RequestReels().Done();
    } else if (action == T::Build) {
        RequestBuild();
    } else if (action == T::Map) {
        RequestMap(userModel ? userModel->ActiveCovelId() : std::string(), false);
    } else if (action == T::Store) {
        RequestStore(ScreenName());
    } else if (action == T::Collectibles) {
        RequestCollectibles().Done();
    } else if (action == T::Settings) {
        OpenByName(kSettingsPopup).Done();
    } else if (action == T::EditProfile) {
        OpenByName(kEditGuestPopup).Done();
    } else if (action == T::SideMenu) {
        RequestSideMenu();
    } else if (action == T::Back) {
        GoBack();
    } else if (action == T::CovelReport) {
        OpenByName(kCovelReportPopup).Done();
    } else if (action == T::CovelStory) {
        OpenByName(kCovelStoriesPopup).Done();
    } else if (action == T::Gifts) {
        OpenByName(kGiftsPopup).Done();
    } else if (action == T::InviteFriends) {
        OpenByName(kFriendRewardsPopup).Done();
    } else if (action == T::Leaderboard) {
        OpenByName(kLeaderboardPopup).Done();
    } else if (action == T::ConnectWithFB) {
        RequestConnectWithFacebook();
    } else if (action == T::ShowSpecialOffer) {
        CheckForSaleOfferPopups().Done();
    } else if (action == T::ShowChallengePopup) {
        ShowChallengesPopup(false).Done();
    } else if (action == T::DebugMenu) {
        OpenByName(kDebugInfoDialog).Done();
    }
}

Promise<> FlowManager::RequestReels() {
    if (!transitionManager) {
        return Promise<>::Resolved();
    }
    Ref<FlowManager> self(this);
    return transitionManager->RequestReels().Then([self] {
        if (self) {
            self->OnReelsActive();
        }
    });
}

void FlowManager::RequestAttack(const Covel::AttackData& data) {
    const bool super = data.response && data.response->type == kSuperAttack;
    if (super) {
        RaiseToggleTopBar(false);
    }
    SettleFeatureRun(RequestFeatureRun(transitionManager.Get(), data, attackContainer.Get(),
                                       TransitionManager::kAttack, super));
}

void FlowManager::RequestLoot(const Covel::LootActionResponse& data) {
    const bool super = data.type == kSuperLoot;
    if (super) {
        RaiseToggleTopBar(false);
    }
    SettleFeatureRun(RequestFeatureRun(transitionManager.Get(), data, lootContainer.Get(),
                                       TransitionManager::kLoot, super));
}

// The rewards of a finished attack or loot go to the slot; a failure is reported and the slot resumes.
void FlowManager::SettleFeatureRun(Promise<ClaimedRewards> run) {
    Ref<FlowManager> self(this);
    run.Done(
        [self](const ClaimedRewards& rewards) {
            if (self) {
                self->OnFeatureComplete(rewards);
            }
        },
        [self](const std::exception_ptr& e) {
            if (self) {
                self->OnFeatureError(e);
            }
        });
}

void FlowManager::ReturnFromFeature(std::function<void()> onSlot) {
    Ref<FlowManager> self(this);
    Promise<> buildings =
        covelService ? covelService->SwitchToCurrentCovelBuildings(true) : Promise<>::Resolved();
    buildings.Done([self, onSlot = std::move(onSlot)] {
        if (self) {
            onSlot();
        }
    });
}

void FlowManager::OnFeatureComplete(const ClaimedRewards& rewards) {
    Ref<FlowManager> self(this);
    ReturnFromFeature([self, rewards] {
        self->RaiseToggleTopBar(true);
        if (self->transitionManager && self->slotContainer) {
            self->transitionManager->SwitchState(self->slotContainer.Get(), TransitionManager::kSlot, true);
        }
        self->OnReelsActive();
        self->HandleSlotReward(rewards);
        self->UnloadUnusedAssets();
    });
}

void FlowManager::OnFeatureError(const std::exception_ptr& exception) {
    Ref<FlowManager> self(this);
    ReturnFromFeature([self, exception] {
        self->RaiseToggleTopBar(true);
        // A run that another request replaced is no failure of the player's: nothing to report.
        if (!Engine::IsException<Engine::OperationCanceledException>(exception)) {
            self->OnError(exception);
        }
        if (self->transitionManager && self->slotContainer) {
            self->transitionManager->SwitchState(self->slotContainer.Get(), TransitionManager::kSlot, true);
        }
        self->ResumeSlot();
        self->OnReelsActive();
        self->UnloadUnusedAssets();
    });
}

void FlowManager::InitSlot(const std::optional<Slot::SpinResult>& result) {
    if (slotsController) {
        slotsController->Init(result);
    }
}

void FlowManager::HandleSlotReward(const ClaimedRewards& rewards) {
    if (slotsController) {
        slotsController->HandleActionReward(rewards);
    }
}

void FlowManager::ResumeSlot() {
    if (slotsController) {
        slotsController->Resume();
    }
}

void FlowManager::RequestBuild() {
    if (ScreenName() == TransitionManager::kBuild) {
        TovuLogger::Log("Request build screen but already in build screen");
        return;
    }
    TovuLogger::Log("Request build");
    if (!buildContainer || !transitionManager) {
        return;
    }
    Ref<FlowManager> self(this);
    Ref<TransitionManager::BuildFeature> build = buildContainer;
    build->gameObject()->SetActive(true);
    build->Enter(Data::BuildData{}, true)
        .Then([self, build](bool covelComplete) {
            if (build) {
                build->Dispose();
            }
            if (!self) {
                return;
            }
            self->UnloadUnusedAssets();
            if (covelComplete) {
                self->RequestMap(self->userModel ? self->userModel->ActiveCovelId() : std::string(), true);
            }
        })
        .Catch([self, build](const std::exception_ptr& e) {
            // A failed build feature releases what it loaded, as a finished one does.
            if (build) {
                build->Dispose();
            }
            if (self && !Engine::IsException<Engine::OperationCanceledException>(e)) {
                self->OnError(e);
            }
        });
    transitionManager->RequestBuild()
        .Then([self] {
            if (self) {
                self->ShowTurboBuildTipIfNeeded();
            }
        })
        .Catch([](const std::exception_ptr& e) {
            TovuLogger::Error(e, std::string("Build transition failed"));
        });
}

void FlowManager::ShowTurboBuildTipIfNeeded() {
    if (!ftueManager || !Ftue::FtueManager::IsFtueComplete() || Ftue::FtueManager::DidSeeFastBuild() ||
        !userModel || userModel->UpgradableBuildingsCount() <= 0) {
        return;
    }
    ftueManager->EnterTurboBuildStep(buildContainer ? buildContainer->transform() : nullptr)
        .Then([] { Ftue::FtueManager::SetDidSeeFastBuild(true); })
        .Catch(
            [](const std::exception_ptr& e) { TovuLogger::Error(e, std::string("Turbo-build tip failed")); });
}

void FlowManager::RequestMap(const std::string& covelId, bool isCovelComplete) {
    if (!transitionManager) {
        return;
    }
    Covel::MapData mapData;
    mapData.mode = isCovelComplete ? Covel::MapMode::Transition : Covel::MapMode::Browse;
    mapData.currentCovelId = covelId;
    if (isCovelComplete && covelService) {
        covelService->SwitchToCurrentCovel(true).Done();
    }
    Ref<FlowManager> self(this);
    transitionManager->RequestMap(mapData)
        .Then([self](const Covel::MapResultData& result) {
            if (!self) {
                return;
            }
            switch (result.type) {
                case Covel::MapResultType::Close:
                    self->RequestReels();
                    break;
                case Covel::MapResultType::Covel:
                    self->RequestBuild();
                    break;
                case Covel::MapResultType::Transition:
                    self->transitionManager->RequestReels().Done([self] {
                        if (self) {
                            self->RaiseToggleTopBar(true);
                            self->HandleNewCovel();
                        }
                    });
                    break;
            }
        })
        .Catch([self](const std::exception_ptr& e) {
            if (self) {
                self->OnError(e);
                self->RequestReels();
            }
        });
}

void FlowManager::HandleNewCovel() {
    if (covelService) {
        covelService->CacheNextCovel();
    }
    UI::HighlightCanvas::RestoreAll(transform());
    Ref<FlowManager> self(this);
    ShowNewCovelRewardsIfNeeded()
        .Catch([](const std::exception_ptr& e) {
            TovuLogger::Error(e, std::string("New covel rewards failed"));
        })
        .Then([self] { return self ? self->CheckForRateUs() : Promise<>::Resolved(); })
        .Done([self] {
            if (self) {
                self->OnReelsActive();
            }
        });
}

Promise<> FlowManager::CheckForRateUs() {
    if (!rateUsService || !rateUsService->CanShowRateUsPopup()) {
        return Promise<>::Resolved();
    }
    return OpenByName(kRateUsPopup).Catch([](const std::exception_ptr& e) {
        TovuLogger::Error(e, std::string("Rate-us popup failed"));
    });
}

void FlowManager::RequestStore(const std::string& source) {
    if (pendingActionsCount->value > 0) {
        TovuLogger::Warn("Request store screen but pending actions count is not 0");
        return;
    }
    TovuLogger::Log("Request store");
    const std::string remembered = ScreenName();
    SetScreenName(kStore);
    Ref<FlowManager> self(this);
    OpenByName<Core::PromisePopup<std::string>>(
        kStorePopup, true,
        [source](Core::PromisePopup<std::string>& popup) { return popup.ShowPopup(source); })
        .Finally([self, remembered] {
            if (self) {
                self->SetScreenName(remembered);
                self->Raise(self->refreshSpecialOfferIconsEvent);
            }
        })
        .Catch([](const std::exception_ptr& e) { TovuLogger::Warn("The store closed on a failure", e); });
}

Promise<> FlowManager::RequestCollectibles() {
    const std::string remembered = ScreenName();
    SetScreenName(kCollectiblesLobby);
    Ref<FlowManager> self(this);
    // The screen name comes back however the lobby ends, so a failed lobby leaves no stale name behind.
    return OpenByName(kAlbumLobbyPopup).Finally([self, remembered] {
        if (self) {
            self->SetScreenName(remembered);
            self->Raise(self->refreshSpecialOfferIconsEvent);
        }
    });
}

void FlowManager::RequestSideMenu() {
    if (!popupService) {
        return;
    }
    Engine::GameObject* dialogRoot = Engine::GameObject::FindWithTag(kDialogRootTag);
    Ref<FlowManager> self(this);
    popupService
        ->CreateAndShowPopup<SideMenu::SideMenuController, std::string, std::string>(
            std::string(), dialogRoot != nullptr ? dialogRoot->transform() : nullptr)
        .Done(
            [self](const std::string& action) {
                if (self) {
                    self->HandleAction(action);
                }
            },
            [self](const std::exception_ptr& e) {
                if (self) {
                    self->OnError(e);
                }
            });
}

void FlowManager::RequestConnectWithFacebook() {
    Ref<FlowManager> self(this);
    OpenByName<Core::PromisePopup<std::nullptr_t, bool>, bool>(
        kFbConnectPopup, true,
        [](Core::PromisePopup<std::nullptr_t, bool>& popup) { return popup.ShowPopup(nullptr); })
        .Done([self](bool connected) {
            if (self && !connected) {
                self->ShowAreYouSureFbConnectPopup();
            }
        });
}

void FlowManager::ShowAreYouSureFbConnectPopup() {
    if (!popupService) {
        return;
    }
    Promise<Login::LoginMethod> answer;
    if (userManager && userManager->IsAppleLoggedIn()) {
        answer = popupService->CreateAndShowPopup<Social::AreYouSureFacebookOnlyPopup, Login::LoginMethod,
                                                  Login::LoginMethod>(Login::LoginMethod::Apple);
    } else {
        answer =
            popupService->CreateAndShowPopup<Social::FbAreYouSurePopup, std::nullptr_t, Login::LoginMethod>(
                nullptr);
    }
    std::shared_ptr<UserManager> users = userManager;
    answer.Done([users](Login::LoginMethod method) {
        if (method == Login::LoginMethod::Facebook && users) {
            users->ConnectWithFacebook().Done();
        }
    });
}

void FlowManager::HandleSpecialOfferIconClicked(const std::string& offerName) {
    if (!salesService) {
        return;
    }
    Ref<FlowManager> self(this);
    salesService->ShowOfferPopupWithName(offerName)
        .Finally([self] {
            if (self) {
                self->RefreshSpecialOfferIcons();
            }
        })
        .Catch([](const std::exception_ptr& e) { TovuLogger::Error(e, std::string("Offer popup failed")); });
}

void FlowManager::RefreshSpecialOfferIcons() {
    Raise(refreshSpecialOfferIconsEvent);
}

void FlowManager::GoBack() {
    if (popupService && popupService->HandleBackButton()) {
        return;
    }
    if (transitionManager && transitionManager->HandleBackButton()) {
        return;
    }
    if (popupService) {
        popupService->CreateAndShowPopup<UI::QuitDialog>().Done();
    }
}

void FlowManager::OnVersionStatusUpdate(int status) {
    if (status == 2) {
        unloadGameSceneAt_ = Engine::Time::realtimeSinceStartup() + kForceUpdateUnloadDelay;
    }
}

void FlowManager::OnError(const std::exception_ptr& exception) {
    if (errorEvent) {
        errorEvent->Raise(
            std::any(Error::ErrorEventArgs(exception, Error::ErrorEventArgs::ErrorHandle::None)));
    }
}

void FlowManager::Restart() {
    SetScreenName(kLoading);
    if (userManager) {
        userManager->Restart();
    }
    if (countdownTimerService) {
        countdownTimerService->CancelAll();
    }
    if (covelService) {
        covelService->Dispose();
    }
    Loading::LoadingController::state = Loading::LoadingController::State::Restart;
    Engine::SceneManager::Instance().LoadScene(Loading::LoadingController::LoadingSceneBuildIndex,
                                               Engine::LoadSceneMode::Single);
}

// ---- Helpers.

std::string FlowManager::ScreenName() const {
    return transitionManager && transitionManager->screenState ? transitionManager->ScreenState()
                                                               : std::string();
}

void FlowManager::SetScreenName(const std::string& name) {
    if (transitionManager && transitionManager->screenState) {
        transitionManager->set_ScreenState(name);
    }
}

void FlowManager::RaiseToggleTopBar(bool show) {
    if (toggleTopBar) {
        toggleTopBar->Raise(std::any(show));
    }
}

void FlowManager::Raise(const std::shared_ptr<Core::Events::GameEvent>& channel) {
    if (channel) {
        channel->Raise();
    }
}

std::string FlowManager::Text(const char* context, const char* key) const {
    if (!dictionaryConfig) {
        return std::string();
    }
    return dictionaryConfig->GetValue(context, key).value_or(std::string());
}

void FlowManager::UnloadUnusedAssets() {
    Engine::SceneManager::Instance().UnloadUnusedAssets();
}

}  // namespace Tovu::Managers
