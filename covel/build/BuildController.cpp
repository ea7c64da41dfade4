/*
 * Runs the build screen from loading the covel view to the covel-complete view. Load fetches the
 * view and Activate waits for it before binding the controls. A press then goes through
 * StartBuild, which takes the gold at once, SendBuild, which asks the server after a short delay,
 * and HandleReply or HandleFailure; FinishBuild ends the request and CompleteBuild follows the
 * animation. Builds in flight share the pending-actions counter, activeBuilds and
 * activeBuildsCost. The run's promise resolves with shouldMoveToNextCovel from the next-covel
 * button and with false from Close.
 */
#include "covel/build/BuildController.h"

#include <algorithm>
#include <any>
#include <utility>

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/events/ErrorEventArgs.h"
#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "covel/build/CovelCompleteController.h"
#include "covel/buildmenus/BuildMenuView.h"
#include "covel/buildmenus/BuildMenusLayout.h"
#include "covel/buildmenus/UpgradeButton.h"
#include "covel/buildmenus/UpgradeButtonsLayout.h"
#include "covel/views/AttackerImageViewLayout.h"
#include "covel/views/BuildItemView.h"
#include "covel/views/BuildingsLayout.h"
#include "covel/views/CovelView.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "server/analytics/AnalyticsEventFactory.h"
#include "server/api/ApiService.h"
#include "server/data/ClaimSource.h"
#include "server/data/RewardTypes.h"
#include "server/messages/BuildRequest.h"
#include "slot/interfaces/IRewardsService.h"
#include "slot/interfaces/ISoundService.h"
#include "social/interfaces/IBragService.h"
#include "store/interfaces/ISalesService.h"

namespace Tovu::Covel {

using Core::Logger::TovuLogger;
using Error::ErrorEventArgs;
using Events = Analytics::Events::AnalyticsEventFactory;

// One build from the press to its end. Its parts may run in any order the reply and the animation allow,
// and any of them may throw: the flags keep each step to once per build.
struct BuildController::Build {
    std::string type;
    // The gold taken at the press; FinishBuild takes the same amount off activeBuildsCost,
    // whatever the building costs by then.
    std::int64_t cost = 0;
    std::optional<BuildResponse> reply;
    Engine::Ref<Engine::Transform> source;
    // The build's hold on the pending-actions counter is given back (or handed to the covel-complete view).
    bool pendingReleased = false;
    // Set by the first failure; later failures and a completion that arrives afterwards then do
    // nothing.
    bool failed = false;
    bool finished = false;
};

namespace {

void Show(const Engine::Ref<Engine::GameObject>& object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

template <class T>
void ShowOwner(const Engine::Ref<T>& component, bool on) {
    if (component) {
        component->gameObject()->SetActive(on);
    }
}

template <class T>
void Fill(std::shared_ptr<T>& field) {
    if (!field) {
        field = Services::ServiceLocator::TryGetS<T>();
    }
}

}  // namespace

void BuildController::Awake() {
    Fill(soundService);
    Fill(salesService);
    Fill(bragService);
    Fill(rewardsService);
    Fill(analytics);
    if (buildModeButton) {
        models_.Add(buildModeButton->onClick, this, &BuildController::OnToggleBuildButtonClick);
    }
    if (userModel) {
        models_.Add(userModel->covelConfig->Updated, this, &BuildController::OnCovelUpdated);
    }
}

void BuildController::OnDestroy() {
    // Close comes first so that a run still pending resolves with false when the screen is
    // destroyed from outside.
    Close();
    controls_.Clear();
    models_.Clear();
}

// ---- Loading and showing.

void BuildController::Load() {
    shouldMoveToNextCovel = false;
    layoutState = LayoutState::Upgrade;
    if (!covelService) {
        Services::ServiceLocator::ThrowNotRegistered("covel service of the build screen");
    }
    Engine::Ref<BuildController> self(this);
    const Engine::Promise<bool> run = lifeCyclePromise;
    // Kept as a member so that Activate can chain on it. An exception from ShowCovelView rejects
    // it too, so a missing view ends the run with an error.
    viewLoaded_ =
        covelService->GetCurrentCovelView().Then([self](const std::shared_ptr<ICovelViewTemplate>& view) {
            if (self) {
                self->ShowCovelView(view);
            }
        });
    viewLoaded_.Catch([run](const std::exception_ptr& e) {
        if (run.IsPending()) {
            run.Reject(e);
        }
    });
}

void BuildController::ShowCovelView(const std::shared_ptr<ICovelViewTemplate>& view) {
    // IsBuilding would refuse any type left over from the previous view.
    activeBuilds.clear();
    if (!view) {
        throw Core::Error::TovuException("The current covel has no covel view");
    }
    if (covelView) {
        // Removed at once and not later in the frame, so that the old and new views do not stand
        // under the parent together.
        Engine::DestroyImmediate(covelView->gameObject());
    }
    Engine::Transform* parent = buildLayout ? buildLayout->transform() : transform();
    Engine::GameObject* root = view->Instantiate(parent);
    CovelView* made = root != nullptr ? root->GetComponentInChildren<CovelView>(true) : nullptr;
    if (made == nullptr) {
        throw Core::Error::TovuException("The covel view template made no covel view");
    }
    covelView = Engine::Ref<CovelView>(made);
    if (buildLayout) {
        buildLayout->SetCovelView(made);
    }
    if (userModel) {
        made->SetData(userModel->covelConfig->value.buildingsState, true);
    }
}

void BuildController::Activate() {
    FeatureController::Activate();
    Engine::Ref<BuildController> self(this);
    const Engine::Promise<bool> run = lifeCyclePromise;
    // The covel view may still be on its way: the screen wakes once it is there.
    viewLoaded_
        .Then([self] {
            if (self) {
                self->UpdateLayout();
                self->InitCovel();
            }
        })
        .Catch([run](const std::exception_ptr& e) {
            if (run.IsPending()) {
                run.Reject(e);
            }
        });
}

// Runs when the screen wakes and again when the data of the same covel changes, so each step here
// must bear repeating.
void BuildController::InitCovel() {
    initialised_ = true;
    activeCovelIndex = covelService ? covelService->ActiveCovelIndex() : -1;
    if (pendingActionsCount) {
        pendingActionsCount->value = 0;
    }
    ShowOwner(buildLayout, true);
    std::vector<BuildItemView*> items;
    if (covelView) {
        items = covelView->Items();
    }
    if (attackerLayout) {
        attackerLayout->SetData(items);
    }
    if (buildMenuLayout) {
        buildMenuLayout->SetData(items);
    }
    if (upgradeLayout) {
        upgradeLayout->SetData(items);
    }
    BindControls();
    layoutState = LayoutState::Upgrade;
    UpdateLayout();
    UpdateBadge();
    if (userModel) {
        // Nothing has changed here; the notifications make listeners take up the current gold and
        // experience.
        userModel->gold->Notify();
        userModel->xp->Notify();
    }
}

void BuildController::BindControls() {
    // Dropping the old subscriptions first keeps one press from starting two commands when this
    // runs again.
    controls_.Clear();
    if (upgradeLayout) {
        for (const auto& [type, button] : upgradeLayout->buttons()) {
            if (button) {
                controls_.Add(button->upgradeEvent, this, &BuildController::HandleUpgradeCommand);
            }
        }
    }
    if (buildMenuLayout) {
        for (const auto& [type, menu] : buildMenuLayout->menus()) {
            if (menu) {
                controls_.Add(menu->clicked, this, &BuildController::HandleBuildCommand);
            }
        }
    }
}

// Shows the controls of the current layoutState and hides the rest. Refilling a layout as it comes
// into view picks up builds completed while it was hidden.
void BuildController::UpdateLayout() {
    std::vector<BuildItemView*> items;
    if (covelView) {
        items = covelView->Items();
    }
    switch (layoutState) {
        case LayoutState::Upgrade:
            if (upgradeLayout) {
                upgradeLayout->Toggle(true);
                upgradeLayout->SetData(items);
            }
            if (buildMenuLayout) {
                buildMenuLayout->Toggle(false);
            }
            ShowOwner(buildModeButton, true);
            ShowOwner(attackerLayout, true);
            break;
        case LayoutState::BuildMenu:
            if (upgradeLayout) {
                upgradeLayout->Toggle(false);
            }
            if (buildMenuLayout) {
                buildMenuLayout->Toggle(true);
                buildMenuLayout->SetData(items);
            }
            ShowOwner(buildModeButton, true);
            ShowOwner(attackerLayout, true);
            break;
        case LayoutState::Completed:
            if (upgradeLayout) {
                upgradeLayout->Toggle(false);
            }
            if (buildMenuLayout) {
                buildMenuLayout->Toggle(false);
            }
            ShowOwner(buildModeButton, false);
            ShowOwner(attackerLayout, false);
            Show(backToSlotsButton, false);
            if (toggleTopBar) {
                toggleTopBar->Raise(std::any(false));
            }
            ShowCovelComplete();
            // The build controls are not bound again here; a press that still arrives is turned
            // away by StartBuild.
            return;
    }
    // Controls made by this update hear the screen too.
    BindControls();
}

void BuildController::UpdateBadge() {
    if (!availableUpgradesBadge || !userModel) {
        return;
    }
    const int count = userModel->UpgradableBuildingsCount();
    availableUpgradesBadge->set_text(std::to_string(count));
    if (Engine::Transform* badge = availableUpgradesBadge->transform()->parent()) {
        badge->gameObject()->SetActive(count > 0);
    }
}

void BuildController::OnToggleBuildButtonClick() {
    // Sent before the state flips, so the flag is true when the press opens the menu.
    if (analytics) {
        analytics->SendAnalyticEvent(
            Events::CreateBuildMenuPressedEvent(layoutState == LayoutState::Upgrade));
    }
    if (layoutState != LayoutState::Upgrade) {
        layoutState = LayoutState::Upgrade;
        PlaySound(kMenuCloseSound);
    } else {
        layoutState = LayoutState::BuildMenu;
        PlaySound(kMenuOpenSound);
    }
    UpdateLayout();
}

void BuildController::OnCovelUpdated(const User::CovelData& covel) {
    // A build, a transition or the covel-complete view holds the screen: the finished covel stays shown.
    if (!initialised_ || (pendingActionsCount && pendingActionsCount->value > 0)) {
        return;
    }
    if (covelService && covelService->ActiveCovelIndex() == activeCovelIndex) {
        if (covelView) {
            covelView->SetData(covel.buildingsState, true);
        }
        InitCovel();
        return;
    }
    if (errorEvent) {
        errorEvent->Raise(
            std::any(ErrorEventArgs(std::make_exception_ptr(Core::Error::TovuException(kDifferentCovel)),
                                    ErrorEventArgs::ErrorHandle::Restart)));
    }
}

// ---- Builds.

void BuildController::HandleUpgradeCommand(const std::string& type) {
    StartBuild(type, false);
}

void BuildController::HandleBuildCommand(const std::string& type) {
    StartBuild(type, true);
}

// A type counts as building while its request is in flight or the layout says so. The list drops
// it once the reply is handled, which can be before its animation has ended, so the list alone is
// not enough.
bool BuildController::IsBuilding(const std::string& type) const {
    if (std::find(activeBuilds.begin(), activeBuilds.end(), type) != activeBuilds.end()) {
        return true;
    }
    return buildLayout && covelView && covelView->Item(type) != nullptr && buildLayout->IsBuilding(type);
}

// Checks a press and, if it can go ahead, takes the gold and schedules the request. A refusal
// changes neither gold nor counter: a completed covel, an unknown type, a build already running,
// or too little gold, which opens the out-of-coins offer if there is a sales service.
void BuildController::StartBuild(const std::string& type, bool fromMenu) {
    const Data::BuildingData* found = userModel ? (*userModel->covelConfig)[type] : nullptr;
    // Sent ahead of the checks, so presses that lead to no build are reported as well.
    if (found != nullptr && analytics) {
        analytics->SendAnalyticEvent(fromMenu
                                         ? Events::CreateBuildItemMenuUpgradePressed(*found, found->progress)
                                         : Events::CreateBuildItemUpgradePressed(*found, found->progress));
    }
    if (layoutState == LayoutState::Completed) {
        return;
    }
    if (found == nullptr) {
        TovuLogger::Error(
            std::make_exception_ptr(Core::Error::TovuException("Item with id " + type + " not found")));
        return;
    }
    if (IsBuilding(type)) {
        return;
    }
    const std::int64_t cost = found->BuildCost();
    if (!userModel->HasEnoughCash(cost)) {
        if (salesService) {
            salesService
                ->ShowOutOfCoinsOffer(Store::SpecialOfferLocations::OutOfCoins, false, cost, true, false)
                .Catch([](const std::exception_ptr& e) {
                    TovuLogger::Error(e, std::string("Out-of-coins offer"));
                });
        }
        return;
    }
    auto build = std::make_shared<Build>();
    build->type = type;
    build->cost = cost;
    // Entered before the delayed request, so a second press during the delay finds the type
    // already building.
    activeBuilds.push_back(type);
    if (pendingActionsCount) {
        pendingActionsCount->Increase();
    }
    // With 1000 gold and builds of 100 and 300 pressed in turn, the local gold goes to 900 and
    // then 600, and activeBuildsCost to 400. The second press is thus checked against 900.
    activeBuildsCost += cost;
    userModel->gold->SetAndNotify(userModel->gold->value - cost);
    PlaySound(kBuySound);
    buildStarted.Raise(type);

    Engine::Ref<BuildController> self(this);
    promiseTimer.WaitFor(kRequestDelay)
        .Then([self, build] {
            if (self) {
                self->SendBuild(build);
            }
        })
        .Catch([](const std::exception_ptr& e) { TovuLogger::Error(e, std::string("Build request")); });
}

void BuildController::SendBuild(const std::shared_ptr<Build>& build) {
    Engine::Promise<BuildResponse> request;
    // An exception thrown before the request exists becomes a rejection, so that the failure and
    // finish steps below run for it as well.
    try {
        if (!apiService) {
            Services::ServiceLocator::ThrowNotRegistered("API service of the build screen");
        }
        request = apiService->Build(BuildRequest(build->type));
    } catch (...) {
        request = Engine::Promise<BuildResponse>::Rejected(std::current_exception());
    }
    Engine::Ref<BuildController> self(this);
    // The order matters: Catch also receives what HandleReply throws, and Finally runs after
    // either outcome, so the build is finished once the reply or the failure is handled. The last
    // Catch logs what HandleFailure or FinishBuild throws.
    request
        .Then([self, build](const BuildResponse& reply) {
            build->reply = reply;
            if (self) {
                self->HandleReply(build);
            }
        })
        .Catch([self, build](const std::exception_ptr& e) {
            if (self) {
                self->HandleFailure(build, e);
            }
        })
        .Finally([self, build] {
            if (self) {
                self->FinishBuild(build);
            }
        })
        .Catch([](const std::exception_ptr& e) { TovuLogger::Error(e, std::string("Build")); });
}

// Shows the new building state, then starts three things that do not wait for each other: the end
// of the animation with CompleteBuild after it, the flights of earned experience, and the attacker
// layout's HandleFix.
void BuildController::HandleReply(const std::shared_ptr<Build>& build) {
    const BuildResponse& reply = *build->reply;
    BuildItemView* view = covelView ? covelView->GetByTag(build->type) : nullptr;
    build->source = Engine::Ref<Engine::Transform>(view != nullptr ? view->transform() : nullptr);
    if (covelView && reply.newBuildingState) {
        covelView->SetItemData(*reply.newBuildingState);
    }
    // Without a layout there is no animation to wait for, and a resolved promise lets
    // CompleteBuild run all the same.
    Engine::Promise<> ended =
        buildLayout ? buildLayout->EndBuildAnimation(build->type) : Engine::Promise<>::Resolved();
    Engine::Ref<BuildController> self(this);
    ended
        .Then([self, build] {
            if (self) {
                self->CompleteBuild(build);
            }
        })
        .Catch([self, build](const std::exception_ptr& e) {
            if (self) {
                self->HandleFailure(build, e);
            }
        });

    if (reply.claimedRewards && rewardsService) {
        for (const Rewards::ClaimedReward& claimed : *reply.claimedRewards) {
            const bool fromBuild =
                claimed.source == Rewards::ClaimSource::Build || claimed.source == Rewards::ClaimSource::Fix;
            // Only experience whose source is Build or Fix flies from the building; other claimed
            // rewards are skipped here.
            if (!fromBuild || !claimed.reward || claimed.reward->type != Rewards::RewardTypes::Xp) {
                continue;
            }
            // The user model is held on its own, so the experience is announced at the end of the
            // flight even if the screen is gone.
            std::shared_ptr<User::UserModel> user = userModel;
            rewardsService->AnimateRewardItem(claimed.reward, build->source.Get(), true)
                .Then([user] {
                    if (user) {
                        user->xp->Notify();
                    }
                })
                .Catch([](const std::exception_ptr& e) {
                    TovuLogger::Error(e, std::string("Build reward flight"));
                });
        }
    }
    if (attackerLayout) {
        attackerLayout->HandleFix(build->type);
    }
}

void BuildController::CompleteBuild(const std::shared_ptr<Build>& build) {
    // A build whose handling already failed was ended by the failure path.
    if (build->failed || !build->reply || !build->reply->newBuildingState) {
        return;
    }
    const BuildResponse& reply = *build->reply;
    const Data::BuildingData& state = *reply.newBuildingState;
    // The hidden layout can wait, since UpdateLayout refills it when it is shown.
    if (layoutState == LayoutState::BuildMenu) {
        if (buildMenuLayout) {
            buildMenuLayout->SetData(state);
        }
    } else if (upgradeLayout) {
        upgradeLayout->SetData(state);
    }
    UpdateBadge();
    buildDone.Raise(state.type);
    if (userModel) {
        userModel->shieldModel->Notify();
    }
    // Another build has already brought up the covel-complete view. This one's hold is marked as
    // given back without a Decrease, so the counter stays raised.
    if (layoutState == LayoutState::Completed) {
        build->pendingReleased = true;
        return;
    }
    const bool hasRewards = reply.claimableRewards && !reply.claimableRewards->empty();
    // A reply to move on counts only with rewards to claim: with an empty list, and covels left to
    // finish, the build ends as an ordinary one.
    const bool complete =
        (reply.shouldMoveToNextCovel && hasRewards) || (userModel && userModel->hasFinishedAllCovels);
    if (!complete) {
        ReleasePending(*build);
        return;
    }
    // The counter stays raised while the covel-complete view shows: nothing may leave the screen but the
    // view's own control. (Should showing it fail, the failure path gives the counter back.)
    MoveToNextCovel();
    build->pendingReleased = true;
}

// Reached from a failed request, from a throw in HandleReply and from a failure at the end of the
// animation, so one build can arrive here twice; the first call does the work.
void BuildController::HandleFailure(const std::shared_ptr<Build>& build, const std::exception_ptr& failure) {
    if (build->failed) {
        return;
    }
    // Set first, so that a CompleteBuild still waiting on the animation turns back when it runs.
    build->failed = true;
    ReleasePending(*build);
    // Trouble with the animation is only logged, so that buildDone and the error event still go
    // out.
    try {
        if (buildLayout && covelView && covelView->Item(build->type) != nullptr) {
            buildLayout->EndBuildAnimation(build->type).Catch([](const std::exception_ptr& e) {
                TovuLogger::Error(e, std::string("Build animation"));
            });
        }
    } catch (...) {
        TovuLogger::Error(std::current_exception(), std::string("Build animation"));
    }
    buildDone.Raise(build->type);
    if (errorEvent) {
        errorEvent->Raise(std::any(ErrorEventArgs(failure, ErrorEventArgs::ErrorHandle::Refresh)));
    }
}

// Gives back the build's one hold on the counter. A second Decrease for the same build would take
// away a hold that belongs to another.
void BuildController::ReleasePending(Build& build) {
    if (build.pendingReleased) {
        return;
    }
    build.pendingReleased = true;
    if (pendingActionsCount) {
        pendingActionsCount->Decrease();
    }
}

void BuildController::FinishBuild(const std::shared_ptr<Build>& build) {
    if (build->finished) {
        return;
    }
    build->finished = true;
    activeBuildsCost -= build->cost;
    if (auto it = std::find(activeBuilds.begin(), activeBuilds.end(), build->type);
        it != activeBuilds.end()) {
        activeBuilds.erase(it);
    }
    // The state manager has just written the server's gold, which knows nothing yet of the builds still in
    // flight: their costs go off it again. Without a reply the local gold already holds every deduction (the
    // failed build's stays off until the refresh).
    if (userModel && build->reply && !build->reply->shouldMoveToNextCovel) {
        // Say 1000 gold with builds of 100 and 300 in flight: the reply to the first brings 900
        // from the server, activeBuildsCost is down to 300, and the gold becomes 600, as before
        // the reply.
        userModel->gold->SetAndNotify(userModel->gold->value - activeBuildsCost);
    }
}

// ---- Completing and moving on.

void BuildController::MoveToNextCovel() {
    shouldMoveToNextCovel = true;
    layoutState = LayoutState::Completed;
    UpdateLayout();
}

void BuildController::ShowCovelComplete() {
    // UpdateLayout can come here again while the state is Completed, and one view is enough.
    if (covelCompleteView_) {
        return;
    }
    Engine::GameObject* made =
        Engine::TemplateRegistry::Shared().Instantiate(covelCompleteViewPath, transform());
    auto* view = made != nullptr ? made->GetComponentInChildren<CovelCompleteController>(true) : nullptr;
    if (view == nullptr) {
        return;
    }
    covelCompleteView_ = Engine::Ref<CovelCompleteController>(view);
    if (view->nextCovelButton) {
        // Kept in models_ and not in controls_, which BindControls empties.
        models_.Add(view->nextCovelButton->onClick, this, &BuildController::HandleNextCovelCommand);
    }
    if (view->bragButton) {
        models_.Add(view->bragButton->onClick, this, &BuildController::HandleBragRequested);
    }
    // This is the index noted by InitCovel, so the view gets the covel that was finished even if
    // the service has moved on.
    view->SetData(activeCovelIndex);
}

void BuildController::HandleNextCovelCommand() {
    // Cleaned up before the promise resolves, so that those waiting for the result find the
    // counter at 0.
    Cleanup();
    if (lifeCyclePromise.IsPending()) {
        lifeCyclePromise.Resolve(shouldMoveToNextCovel);
    }
}

void BuildController::HandleBragRequested() {
    if (!bragService) {
        return;
    }
    Engine::Promise<> brag;
    try {
        brag = bragService->BragCovelComplete(userModel ? userModel->GetUserName() : std::string());
    } catch (...) {
        brag = Engine::Promise<>::Rejected(std::current_exception());
    }
    // A brag that does not happen is not the player's problem: no popup, only a line.
    brag.Catch([](const std::exception_ptr& e) { TovuLogger::Warn("The covel-complete brag failed", e); });
}

// Ends the run without moving on. It can be called again, as by Dispose and then OnDestroy; a
// promise already settled is left alone.
void BuildController::Close() {
    Cleanup();
    if (lifeCyclePromise.IsPending()) {
        lifeCyclePromise.Resolve(false);
    }
}

void BuildController::Cleanup() {
    if (pendingActionsCount) {
        // Drops the holds of every build at once, so an unfinished one does not keep the counter
        // raised after the screen has closed.
        pendingActionsCount->value = 0;
    }
    if (buildLayout) {
        buildLayout->CleanupAll();
    }
}

void BuildController::PlaySound(const char* id) {
    if (soundService) {
        soundService->Play(id, 1, 1, false, 0);
    }
}

}  // namespace Tovu::Covel
