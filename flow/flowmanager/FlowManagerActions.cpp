// The flow manager's answers to the player: the user-interface actions, the feature requests and their
// results, the back key, the forced update and the restart. Apart from the start (FlowManager.cpp) so that
// neither file is large to compile.
#include "flow/flowmanager/FlowManager.h"

#include <cstddef>
#include <utility>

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

namespace {

// Asks the transition manager for the feature. Without a transition manager, or without the feature's screen
// in this game scene, the request fails at once and the caller returns to the slot screen.
template <Covel::IFeatureData T>
Promise<FlowManager::ClaimedRewards> RequestFeatureRun(
    TransitionManager* transitions, const T& data, FeatureController<T, FlowManager::ClaimedRewards>* feature,
    const std::string& state, bool super) {
    using Run = Promise<FlowManager::ClaimedRewards>;
    // Both missing pieces come back as a rejected promise, not as a thrown exception, so they take
    // the same path as a run that fails later: SettleFeatureRun hands them to OnFeatureError,
    // which brings the top bar and the slot back. A throw here would skip that path after the
    // caller had already hidden the bar for a super run.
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

// ---- Actions.

void FlowManager::HandleAction(const std::string& action) {
    using T = Core::Events::UIActionType;
    // An action that arrives while the counter is above zero is dropped, not queued. With the
    // counter at 1, a Spin request turns a running auto-spin off, logs one line and returns. The
    // counter is read without a null check, so it must be set before the first action comes in. An
    // action name that matches no branch below does nothing.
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
        // The false asks for plain browsing; RequestMap is called with true when a build run has
        // completed the covel. Without a user model the map opens with an empty covel id.
        RequestMap(userModel ? userModel->ActiveCovelId() : std::string(), false);
    } else if (action == T::Store) {
        // The screen name is taken before RequestStore replaces it with the store's own, so the
        // popup receives the screen the player came from.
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
    // With no transition manager the promise still resolves, so callers can chain on it, but
    // OnReelsActive does not run.
    if (!transitionManager) {
        return Promise<>::Resolved();
    }
    Ref<FlowManager> self(this);
    // The transition may outlast this component, so the handle is tested again when the
    // continuation runs. The same guard recurs in the asynchronous steps below.
    return transitionManager->RequestReels().Then([self] {
        if (self) {
            self->OnReelsActive();
        }
    });
}

void FlowManager::RequestAttack(const Covel::AttackData& data) {
    // An attack without a response counts as an ordinary one. For a super attack the top bar is
    // hidden before the request starts; OnFeatureComplete and OnFeatureError both show it again,
    // so a request that fails at once does not leave it hidden.
    const bool super = data.response && data.response->type == kSuperAttack;
    if (super) {
        RaiseToggleTopBar(false);
    }
    SettleFeatureRun(RequestFeatureRun(transitionManager.Get(), data, attackContainer.Get(),
                                       TransitionManager::kAttack, super));
}

void FlowManager::RequestLoot(const Covel::LootActionResponse& data) {
    // The loot response carries its type itself, so no null test is needed here, unlike the attack
    // data.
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
    // Both outcomes end in ReturnFromFeature, which restores the buildings before anything happens
    // on the slot screen.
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

// Waits for the current covel's buildings, then runs onSlot. The check of self just before the
// call also covers the callbacks that OnFeatureComplete and OnFeatureError pass in: they use self
// without testing it, so onSlot must not be called outside this guard.
void FlowManager::ReturnFromFeature(std::function<void()> onSlot) {
    Ref<FlowManager> self(this);
    // Without a covel service an already resolved promise stands in, so the slot part runs through
    // the same continuation.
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
        // The slot screen has to be showing before the reward is handed over below. If either
        // object is missing the switch is skipped, and the remaining steps still run.
        if (self->transitionManager && self->slotContainer) {
            self->transitionManager->SwitchState(self->slotContainer.Get(), TransitionManager::kSlot, true);
        }
        self->OnReelsActive();
        self->HandleSlotReward(rewards);
        // Comes last, once the switch away from the feature's screen has been requested.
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
        // No reward exists after a failure, so the slot is told to resume instead of being given a
        // result. Here that happens before OnReelsActive, whereas the success path calls
        // OnReelsActive first and then hands over the rewards.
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
    // The screen name decides whether a build run is already showing. Without this test a second
    // request would call Enter again on the same feature object.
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
    // The build screen may have been found while inactive, so its object is switched on before
    // Enter runs on it.
    build->gameObject()->SetActive(true);
    // Two promises run side by side from here. This one settles when the build run is over and
    // tells whether the covel was completed; the transition requested further down only brings the
    // screen in. Each has its own failure handling, so a failed transition is logged and does not
    // settle the run.
    build->Enter(Data::BuildData{}, true)
        .Then([self, build](bool covelComplete) {
            // The feature and the manager are tested separately: the feature is disposed even when
            // the manager no longer exists, and only the later steps need the manager.
            if (build) {
                build->Dispose();
            }
            if (!self) {
                return;
            }
            self->UnloadUnusedAssets();
            if (covelComplete) {
                // A completed covel leads straight to the map in transition mode, with the active
                // covel's id read at this moment. With covelComplete false nothing more is opened
                // from here.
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
    // The tip waits for the transition, so it starts when the build screen has arrived.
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
    // The tip needs a finished tutorial, a tip not yet seen and at least one building to upgrade.
    // With a count of 0 the method returns without marking the tip as seen, so a later visit with
    // a count of 1 can still show it.
    if (!ftueManager || !Ftue::FtueManager::IsFtueComplete() || Ftue::FtueManager::DidSeeFastBuild() ||
        !userModel || userModel->UpgradableBuildingsCount() <= 0) {
        return;
    }
    // The seen flag is set only after the step resolves. A step that fails is logged and leaves
    // the flag alone, so the tip can come up again.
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
    // Example: a build run that ends with covelComplete true gives Transition, and the switch to
    // the current covel is started below; the Map action passes false, which gives Browse and no
    // switch.
    mapData.mode = isCovelComplete ? Covel::MapMode::Transition : Covel::MapMode::Browse;
    mapData.currentCovelId = covelId;
    if (isCovelComplete && covelService) {
        // The switch is started before the map is requested but not waited for, so the map request
        // does not depend on its completion.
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
                    // Goes to the transition manager directly, not through this class's
                    // RequestReels, because that would run OnReelsActive on arrival.
                    // HandleNewCovel runs it instead, after the covel rewards and the rate-us
                    // popup have finished.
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
                // After the report the player is taken to the reels, so a failed map request does
                // not end without a screen change.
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
    // The order of the links matters. The first Catch turns a failed rewards step into a finished
    // one, so the rate-us check still follows, and CheckForRateUs logs its own popup's failure.
    // OnReelsActive is therefore reached after a failure in either popup.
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
    // Not being allowed to ask counts as success: the promise resolves at once and the chain in
    // HandleNewCovel moves on.
    if (!rateUsService || !rateUsService->CanShowRateUsPopup()) {
        return Promise<>::Resolved();
    }
    return OpenByName(kRateUsPopup).Catch([](const std::exception_ptr& e) {
        TovuLogger::Error(e, std::string("Rate-us popup failed"));
    });
}

void FlowManager::RequestStore(const std::string& source) {
    // Checked here as well as in HandleAction, because this method is public and can be called
    // without passing through there. Unlike HandleAction, it leaves auto-spin as it is.
    if (pendingActionsCount->value > 0) {
        TovuLogger::Warn("Request store screen but pending actions count is not 0");
        return;
    }
    TovuLogger::Log("Request store");
    // Must be read before the next change of name. Opened from the build screen, the name goes
    // from build to store and back to build; read one step later, it would stay at store.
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
    // The menu's promise resolves with the chosen action's name. That name goes through
    // HandleAction like any other, so it is refused if the pending counter is above zero when the
    // menu closes.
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
    // The result type is bool, and OpenByName resolves with a default-made result when the popup
    // is unknown. That default is false, so an unknown connect popup leads on to the are-you-sure
    // question, as a declined one does.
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
    // Both popups answer with a login method, so one handler below serves both. Without a user
    // manager the login cannot be checked and the general popup is used.
    if (userManager && userManager->IsAppleLoggedIn()) {
        answer = popupService->CreateAndShowPopup<Social::AreYouSureFacebookOnlyPopup, Login::LoginMethod,
                                                  Login::LoginMethod>(Login::LoginMethod::Apple);
    } else {
        answer =
            popupService->CreateAndShowPopup<Social::FbAreYouSurePopup, std::nullptr_t, Login::LoginMethod>(
                nullptr);
    }
    // The handler holds the user manager itself, not this component, so a Facebook answer still
    // starts the connection if the game scene has gone meanwhile. Other answers do nothing.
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
    // The icons are refreshed before a failure is logged, and after a successful popup too.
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
    // Each handler returns true when it has used the key, which ends the search. Asking the popups
    // first keeps one press from closing a popup and also leaving the screen beneath it.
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
        // Only a deadline is stored here. Status 2 arriving at 12.0 seconds gives 12.5, and a
        // repeated 2 moves it later. Other statuses leave a stored deadline in place. Real time is
        // used so that a changed or paused time scale does not delay it.
        unloadGameSceneAt_ = Engine::Time::realtimeSinceStartup() + kForceUpdateUnloadDelay;
    }
}

void FlowManager::OnError(const std::exception_ptr& exception) {
    if (errorEvent) {
        // The payload is an ErrorEventArgs inside std::any, so a listener must cast to exactly
        // that type.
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
    // The state is static, so it survives the unloading of this scene. It is set before the load
    // request so that the loading sequence finds Restart when it starts. Single mode replaces the
    // loaded scenes, this component's included, so the session, timer and covel clean-up above has
    // to come first.
    Loading::LoadingController::state = Loading::LoadingController::State::Restart;
    Engine::SceneManager::Instance().LoadScene(Loading::LoadingController::LoadingSceneBuildIndex,
                                               Engine::LoadSceneMode::Single);
}

// ---- Helpers.

std::string FlowManager::ScreenName() const {
    // The state object is tested as well as the manager, because reading the name depends on both.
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
        // The value travels as a bool inside std::any, and listeners have to cast to bool.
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
    // A missing entry gives an empty string, the same as a missing dictionary, so callers cannot
    // tell the two apart.
    return dictionaryConfig->GetValue(context, key).value_or(std::string());
}

void FlowManager::UnloadUnusedAssets() {
    Engine::SceneManager::Instance().UnloadUnusedAssets();
}

}  // namespace Tovu::Managers
