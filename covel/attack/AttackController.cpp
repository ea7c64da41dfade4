/*
 * Runs one attack from choosing a target to handing out its rewards. Load resets the run and
 * starts loading the covel view; Activate waits for that view, then opens target selection.
 * Pressing a building sends the attack, and its reply leads through the bombing, a delay and a
 * summary popup to resolving lifeCyclePromise. A failed attack rejects it, except that a lost
 * connection leaves it pending and an attack the server no longer has resolves it empty. The
 * friends and revenge lists can change the target beforehand. Asynchronous callbacks check an
 * Engine::Ref before using the screen, which may be gone by then.
 */
#include "covel/attack/AttackController.h"

#include <any>
#include <utility>

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/events/ErrorEventArgs.h"
#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "core/popups/IPopupService.h"
#include "core/popups/PromisePopup.h"
#include "core/services/ServiceLocator.h"
#include "covel/attack/AttackExtensions.h"
#include "covel/attack/AttackTargeting.h"
#include "covel/attack/AttackTopBar.h"
#include "covel/attacking/AttackBlockType.h"
#include "covel/attacking/AttackLayoutData.h"
#include "covel/attacking/AttackingLayout.h"
#include "covel/attacking/SuperAttackPet.h"
#include "covel/attackpopups/AttackListPopup.h"
#include "covel/attackpopups/AttackSummaryPopupData.h"
#include "covel/attackpopups/BlockAttackSummaryPopup.h"
#include "covel/attackpopups/NoTargetsPopup.h"
#include "covel/attackpopups/RegularAttackSummaryPopup.h"
#include "covel/attackpopups/RevengeListPopup.h"
#include "covel/attackpopups/SuperAttackSummaryPopup.h"
#include "covel/attackpopups/SuperBlockAttackSummaryPopup.h"
#include "covel/attackpopups/TargetProtectedPopup.h"
#include "covel/interfaces/ICovelService.h"
#include "covel/interfaces/ICovelViewTemplate.h"
#include "covel/views/AttackerImageViewLayout.h"
#include "covel/views/AttackerView.h"
#include "covel/views/BuildItemView.h"
#include "covel/views/CovelView.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "server/analytics/AnalyticsEventFactory.h"
#include "server/api/ApiService.h"
#include "server/assets/CovelAssetsService.h"
#include "server/dictionary/RTLNameFix.h"
#include "server/messages/ActionRequest.h"
#include "server/messages/AttackChangeRequest.h"
#include "server/messages/AttackChangeResponse.h"
#include "server/messages/AttackResponse.h"
#include "server/messages/RefreshPlayerResponse.h"
#include "server/models/UserModel.h"
#include "server/records/covel/AttackActionResponse.h"
#include "social/interfaces/IBragService.h"

namespace Tovu::Covel {

using Core::Error::TovuException;
using Core::Logger::TovuLogger;
using Error::ErrorEventArgs;
using Services::API::ConnectionLostException;
using Services::API::Response::AttackChangeResponse;
using Services::API::Response::AttackResponse;
using Services::API::Response::Target;
using ClaimedRewards = std::vector<Rewards::ClaimedReward>;
using Events = Analytics::Events::AnalyticsEventFactory;

namespace {

// Switches the component's whole game object, not just the component. An unset reference is
// skipped, so a screen may lack some of its parts.
template <class T>
void ShowOwner(const Engine::Ref<T>& component, bool on) {
    if (component) {
        component->gameObject()->SetActive(on);
    }
}

bool IsConnectionLost(const std::exception_ptr& failure) {
    return Engine::IsException<ConnectionLostException>(failure);
}

// Rethrowing is how the exception's type and errorCode are read back from the pointer. A bad
// request with another code, or a different exception, gives false. The pointer must not be null,
// as rethrowing a null one is undefined.
bool IsNoPendingAttack(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Services::API::BadRequestException& e) {
        return e.errorCode == AttackController::kNoPendingAttackCode;
    } catch (...) {
        return false;
    }
}

// A popup class the game does not have yet, opened by its type name as any PromisePopup<Data, Result>.
template <class Popup, class Data, class Result>
Engine::Promise<Result> OpenByTypeName(Services::IPopupService& popups, const std::string& typeName,
                                       const Data& data) {
    // Fills in the popup request by hand because the name is known only as text. The returned
    // promise is settled from one of two sides: by the popup once it has been shown, or below when
    // opening it fails.
    Services::PopupShowRequest request;
    request.type = UI::PopupType{typeName, [](Engine::GameObject& root) -> Core::BasePromisePopup* {
                                     return root.GetComponent<Popup>();
                                 }};
    request.parentKind = Services::PopupShowRequest::Parent::DefaultHolder;
    request.tint = Services::PopupShowRequest::Tint::ShowOneStepUp;
    request.failure = Services::PopupShowRequest::Failure::ByType;
    Engine::Promise<Result> result;
    // The promise and the data are captured by value, so the callback does not depend on this
    // function's locals. The cast inside relies on the finder above, which returns a Popup.
    request.show = [result, data](Core::BasePromisePopup& popup) {
        return static_cast<Popup&>(popup)
            .ShowPopup(data)
            .Then([result](const Result& value) { result.Resolve(value); })
            .Catch([result](const std::exception_ptr& e) { result.Reject(e); });
    };
    // The pending check avoids settling twice if the popup has already settled the promise by the
    // time Open reports a failure.
    if (std::exception_ptr failure = popups.Open(request); failure && result.IsPending()) {
        result.Reject(failure);
    }
    return result;
}

// The variant for a popup with neither data nor result. Beyond that it differs from OpenByTypeName
// in one request setting, pathBeforeHolder.
Engine::Promise<> OpenPlainByTypeName(Services::IPopupService& popups, const std::string& typeName) {
    using Popup = Core::PromisePopup<>;
    Services::PopupShowRequest request;
    request.type = UI::PopupType{typeName, [](Engine::GameObject& root) -> Core::BasePromisePopup* {
                                     return root.GetComponent<Popup>();
                                 }};
    request.parentKind = Services::PopupShowRequest::Parent::DefaultHolder;
    request.tint = Services::PopupShowRequest::Tint::ShowOneStepUp;
    request.failure = Services::PopupShowRequest::Failure::ByType;
    request.pathBeforeHolder = true;
    Engine::Promise<> result;
    request.show = [result](Core::BasePromisePopup& popup) {
        return static_cast<Popup&>(popup)
            .ShowPopup()
            .Then([result] { result.Resolve(); })
            .Catch([result](const std::exception_ptr& e) { result.Reject(e); });
    };
    if (std::exception_ptr failure = popups.Open(request); failure && result.IsPending()) {
        result.Reject(failure);
    }
    return result;
}

}  // namespace

// ---- Questions.

bool AttackController::IsSuper() const {
    // A run without a response counts as a regular attack.
    return data.response && data.response->type == kSuperAttackType;
}

const AttackActionResponse* AttackController::Action() const {
    // Null when there is no response or it is of another type, so callers test the result before
    // using its target and revenge list.
    return dynamic_cast<const AttackActionResponse*>(data.response.get());
}

// The block type matters only when the attack was blocked, and super defence is tested before
// isSuper, so it wins for regular attacks too. A super attack blocked by something else still gets
// the super attack summary, not the blocked one.
UI::PopupType AttackController::SummaryPopupType(bool isBlocked, const std::string& blockType, bool isSuper) {
    if (!isBlocked) {
        return isSuper ? UI::PopupType::Of<SuperAttackSummaryPopup>()
                       : UI::PopupType::Of<RegularAttackSummaryPopup>();
    }
    if (blockType == AttackBlockType::BlockTypeSuperDefense) {
        return UI::PopupType::Of<SuperBlockAttackSummaryPopup>();
    }
    return isSuper ? UI::PopupType::Of<SuperAttackSummaryPopup>()
                   : UI::PopupType::Of<BlockAttackSummaryPopup>();
}

const std::vector<User::ExternalUserData>& AttackController::Friends() const {
    // Static, because the method returns a reference and an empty list must outlive the call.
    static const std::vector<User::ExternalUserData> none;
    // friendData takes precedence as soon as it is set, even with an empty list; the user model is
    // consulted only without it.
    if (friendData) {
        return friendData->items;
    }
    return userModel && userModel->friendsData ? userModel->friendsData->items : none;
}

std::string AttackController::CurrentBundleId() const {
    // The hook wins over the asset service when set. With no current bundle the result is an empty
    // string, not an error.
    if (currentCovelBundleId) {
        return currentCovelBundleId();
    }
    return Assets::CovelAssetsService::CurrentCovelBundleId().value_or(std::string());
}

// ---- Life cycle.

void AttackController::Awake() {
    // Services that were set before waking are kept; the locator fills in only what is absent.
    // Both may stay empty, and their users check for that.
    if (!bragService) {
        bragService = Services::ServiceLocator::TryGetS<Services::IBragService>();
    }
    if (!analytics) {
        analytics = Services::ServiceLocator::TryGetS<Analytics::Services::AnalyticsDispatcher>();
    }
}

// Raised whenever the component is disabled, whether or not the run has ended by then.
void AttackController::OnDisable() {
    if (exitAttackEvent) {
        exitAttackEvent->Raise();
    }
}

void AttackController::Load() {
    reward.clear();
    // Starts out rejected, so that if one of the checks below returns early, the step Activate
    // attaches to this promise does not run. Once the checks have passed, the real load replaces
    // it.
    viewLoaded_ =
        Engine::Promise<>::Rejected(Engine::InvalidOperationException("The attack has no covel view"));
    state = State::TargetSelection;
    previousState = State::TargetSelection;
    const std::optional<Target>& target = data.Target();
    if (!target) {
        Fail("The attack has no target");
        return;
    }
    if (!target->covel) {
        Fail("The attack target " + target->uid + " has no covel");
        return;
    }
    // Kept for the summary popup and the brag, which come long after the target was read.
    targetName = target->displayName;
    lastTargetId = target->uid;
    // The screen waits for the transition: nothing shows or plays before Activate.
    ShowOwner(topBar, false);
    ShowOwner(targetingLayout, false);
    ShowOwner(attackingLayout, false);
    if (superAttackPet) {
        superAttackPet->gameObject()->SetActive(IsSuper());
    }
    Engine::Ref<AttackController> self(this);
    viewLoaded_ = LoadCovelView(target->covel->buildingsState, covelHolder ? covelHolder.Get() : transform());
    // Handles a failed view load by rejecting the run. Activate attaches only a success step to
    // the same promise.
    viewLoaded_.Catch([self](const std::exception_ptr& e) {
        if (self) {
            self->Fail(e);
        }
    });
}

// Replaces the covel view with a new one made from the current bundle's template and filled with
// the given buildings. It serves both the first load and a change to a target in another bundle.
// Failures come back through the promise, leaving it to the caller to end the run.
Engine::Promise<> AttackController::LoadCovelView(const std::vector<Data::BuildingData>& buildings,
                                                  Engine::Transform* parent) {
    if (!covelService) {
        return Engine::Promise<>::Rejected(TovuException("The attack screen has no covel service"));
    }
    Engine::Promise<std::shared_ptr<ICovelViewTemplate>> asset;
    // A service that throws straight away is turned into a rejected promise, so callers have a
    // single failure path.
    try {
        asset = covelService->GetCurrentCovelView();
    } catch (...) {
        asset = Engine::Promise<std::shared_ptr<ICovelViewTemplate>>::Rejected(std::current_exception());
    }
    Engine::Ref<AttackController> self(this);
    // The parent may be destroyed while the asset loads, so it is held by Ref; the screen's own
    // transform is the fallback.
    Engine::Ref<Engine::Transform> holder(parent);
    return asset.Then([self, holder, buildings](const std::shared_ptr<ICovelViewTemplate>& view) {
        if (!self) {
            return;
        }
        if (!view) {
            // Throwing inside the handler rejects the promise returned to the caller.
            throw TovuException("Can't load covel view in current bundle " + self->CurrentBundleId());
        }
        // The old view goes immediately, before the new one is made, so two views do not stand
        // under the screen together.
        if (self->covelView) {
            Engine::DestroyImmediate(self->covelView->gameObject());
            self->covelView = Engine::Ref<CovelView>();
        }
        Engine::Transform* under = holder ? holder.Get() : self->transform();
        Engine::GameObject* root = view->Instantiate(under);
        CovelView* made = root != nullptr ? root->GetComponentInChildren<CovelView>(true) : nullptr;
        if (made == nullptr) {
            throw TovuException("The covel view of bundle " + self->CurrentBundleId() +
                                " made no covel view");
        }
        self->covelView = Engine::Ref<CovelView>(made);
        // Behind the screen's own controls.
        root->transform()->SetAsFirstSibling();
        // The view gets its buildings first; the attacker layout then receives the items of this
        // view in place of those destroyed with the old one.
        made->SetData(buildings, true);
        if (self->attackerLayout) {
            self->attackerLayout->SetData(made->Items());
            self->attackerLayout->gameObject()->SetActive(true);
        }
    });
}

void AttackController::Activate() {
    FeatureController::Activate();
    // The covel view may still be on its way from its pack: the buttons go over it once it is there.
    Engine::Ref<AttackController> self(this);
    viewLoaded_.Then([self] {
        // The run may have failed or ended while the view was loading, and a settled run must not
        // be opened for choosing.
        if (!self || !self->lifeCyclePromise.IsPending()) {
            return;
        }
        if (const std::optional<Target>& target = self->data.Target()) {
            self->SetInitialState(*target);
        }
    });
}

// Used for the first target and again after each change of target. The top bar shows the name with
// the right-to-left fix applied, and a missing response counts as multiplier 1.
void AttackController::SetInitialState(const Target& target) {
    if (topBar) {
        topBar->SetData(target.profileImageUrl,
                        Dictionary::RTLNameFix::ApplyRTLFixIfNeeded(target.displayName),
                        data.response ? data.response->betMulti : 1);
    }
    // The state changes first, which makes the targeting layout's object active before it is given
    // the view.
    ChangeState(State::TargetSelection);
    if (targetingLayout) {
        targetingLayout->Set(covelView.Get());
    }
}

// ---- States and views.

void AttackController::ChangeState(State newState) {
    // History is one step deep. A failed attack goes back to previousState, and the
    // protected-target popup reads it to decide where to return, so an additional ChangeState in
    // between would alter both.
    previousState = state;
    state = newState;
    UpdateViews();
}

void AttackController::UpdateViews() {
    // Applies the visibility for the current state and can be called without a state change, as
    // HandleAttackFailure does after restoring the old state.
    switch (state) {
        case State::TargetSelection:
        case State::Friends:
        case State::Revenge:
            // A list is a popup over target selection: the screen under it stays as it was.
            ShowOwner(topBar, true);
            ShowOwner(targetingLayout, true);
            // In a super attack the attacking layout is already visible while the player is still
            // choosing.
            ShowOwner(attackingLayout, IsSuper());
            break;
        case State::Attack:
            ShowOwner(topBar, false);
            ShowOwner(targetingLayout, false);
            ShowOwner(attackingLayout, true);
            // Entering this state also triggers effects, so running this branch twice would fire
            // twice.
            if (fireEvent) {
                fireEvent->Raise();
            }
            if (superAttackPet && IsSuper()) {
                superAttackPet->Fire();
            }
            break;
        case State::Won:
            // The attacking layout is left as it was, so it stays on screen during the delay
            // before the summary.
            ShowOwner(topBar, false);
            break;
    }
}

// ---- Attacking.

void AttackController::HandleAttackTarget(const std::string& tag) {
    // One attack per run: a second press while the first is on its way is not another attack.
    if (!IsChoosing()) {
        return;
    }
    // A tag without a building in the view ends the run as failed and sends no request.
    BuildItemView* item = covelView ? covelView->Item(tag) : nullptr;
    if (item == nullptr) {
        Fail("The attack target '" + tag + "' has no building view in the covel view");
        return;
    }
    targetItem = Engine::Ref<BuildItemView>(item);
    if (analytics) {
        analytics->SendAnalyticEvent(
            Events::CreateAttackEvent(item->gameObject()->name(), item->Data.progress));
    }
    // Must be set before Attack, which builds its request from this member.
    targetBuildingId = tag;
    Attack();
}

void AttackController::Attack() {
    Engine::Promise<AttackResponse> request;
    // A missing service or a call that throws becomes a rejected request, so it takes the same
    // path as a server failure, through the Catch below.
    try {
        if (!apiService) {
            throw TovuException("The attack screen has no API service");
        }
        request = apiService->Attack(Services::API::Request::ActionRequest(targetBuildingId));
    } catch (...) {
        request = Engine::Promise<AttackResponse>::Rejected(std::current_exception());
    }
    // At once, before any reply: the target buttons go away with the press.
    ChangeState(State::Attack);
    Engine::Ref<AttackController> self(this);
    // Each step waits for the promise returned by the one before, so the run resolves only after
    // the bombing, the delay and the summary. The reward is read at that point, which lets
    // FinishWithoutRewards empty it on the way. The single Catch also receives what the steps
    // throw.
    request
        .Then([self](const AttackResponse& response) {
            return self ? self->OnSuccessfulAttack(response) : Engine::Promise<>::Resolved();
        })
        .Then([self] {
            if (self) {
                self->ResolveRun(self->reward);
            }
        })
        .Catch([self](const std::exception_ptr& e) {
            if (self) {
                self->HandleAttackFailure(e);
            }
        });
}

// Takes the rewards from the reply, plays the bombing and then moves on to the win. Its exceptions
// reject the chain in Attack.
Engine::Promise<> AttackController::OnSuccessfulAttack(const AttackResponse& response) {
    if (!response.newBuildingState) {
        throw TovuException("The attack reply has no newBuildingState");
    }
    // A missing list is treated like an empty one; HandleWin decides after the delay what an empty
    // list means.
    reward = response.claimedRewards.value_or(ClaimedRewards());
    const Data::BuildingData& hit = *response.newBuildingState;
    // The building named in the reply is the one bombed, even if it differs from the one pressed.
    BuildItemView* item = covelView ? covelView->Item(hit.type) : nullptr;
    if (item == nullptr) {
        throw TovuException("The attacked building '" + hit.type +
                            "' of the attack reply has no building view");
    }
    targetItem = Engine::Ref<BuildItemView>(item);
    AttackLayoutData layoutData;
    layoutData.targetItem = targetItem;
    layoutData.isBlocked = response.isBlocked;
    layoutData.blockType = response.blockType;
    layoutData.isSuperAttack = IsSuper();
    layoutData.targetBuildingData = hit;
    // Without an attacking layout there is nothing to wait for and the win follows directly.
    Engine::Promise<> bombing =
        attackingLayout ? attackingLayout->Execute(layoutData) : Engine::Promise<>::Resolved();
    Engine::Ref<AttackController> self(this);
    return bombing.Then(
        [self, response] { return self ? self->HandleWin(response) : Engine::Promise<>::Resolved(); });
}

Engine::Promise<> AttackController::HandleWin(const AttackResponse& response) {
    ChangeState(State::Won);
    // Super attacks have their own delay before the summary.
    const float delay = IsSuper() ? endSuperAttackDelay : endAttackDelay;
    // The player's portrait is placed on the hit building only for a super attack that super
    // defence did not stop, and only if the building has a holder and a template is set.
    if (IsSuper() && response.blockType != AttackBlockType::BlockTypeSuperDefense && targetItem &&
        targetItem->AttackerHolder && !profileImageTemplate.empty()) {
        Engine::GameObject* portrait = Engine::TemplateRegistry::Shared().Instantiate(
            profileImageTemplate, targetItem->AttackerHolder->transform());
        auto* view = portrait != nullptr ? portrait->GetComponentInChildren<AttackerView>(true) : nullptr;
        if (view != nullptr && userModel && !userModel->profileImageUrl->value.empty()) {
            // The portrait loads alongside the timer, and a failure is just logged, so a missing
            // picture neither delays nor fails the attack.
            view->Load(userModel->profileImageUrl->value).Catch([](const std::exception_ptr& e) {
                TovuLogger::Warn("The attacker's portrait did not load", e);
            });
        }
    }
    Engine::Ref<AttackController> self(this);
    return promiseTimer.WaitFor(delay).Then([self, response] {
        if (!self) {
            return Engine::Promise<>::Resolved();
        }
        // With no rewards there is no summary to fill, so the run ends through a refresh of the
        // player instead.
        if (self->reward.empty()) {
            return self->FinishWithoutRewards("The attack reply has no claimedRewards");
        }
        return self->ShowSummeryPopup(response);
    });
}

Engine::Promise<> AttackController::ShowSummeryPopup(const AttackResponse& response) {
    // The list must not be empty here; HandleWin, the caller, has checked that. The summary shows
    // the first reward alone, while the run still resolves with the whole list.
    const Rewards::ClaimedReward& first = reward.front();
    if (!first.reward) {
        throw TovuException("The first claimed reward of the attack reply has no reward");
    }
    if (!popupService) {
        throw TovuException("The attack screen has no popup service");
    }
    AttackSummaryPopupData summary(Dictionary::RTLNameFix::ApplyRTLFixIfNeeded(targetName),
                                   data.response ? data.response->betMulti : 1, first.reward->baseQuantity,
                                   first.reward->quantity, response.isBlocked, true);
    // SummaryPopupType decides at run time, but CreateAndShowPopup needs the class at compile
    // time, so the name is matched against each class in turn. What matches none of the three is
    // the regular summary. The popup's promise is returned, which keeps the run open until the
    // popup has settled it.
    const std::string type = SummaryPopupType(response.isBlocked, response.blockType, IsSuper()).fullName;
    auto& popups = *popupService;
    if (type == UI::PopupType::Of<SuperBlockAttackSummaryPopup>().fullName) {
        return popups.CreateAndShowPopup<SuperBlockAttackSummaryPopup, AttackSummaryPopupData>(summary, true);
    }
    if (type == UI::PopupType::Of<SuperAttackSummaryPopup>().fullName) {
        return popups.CreateAndShowPopup<SuperAttackSummaryPopup, AttackSummaryPopupData>(summary, true);
    }
    if (type == UI::PopupType::Of<BlockAttackSummaryPopup>().fullName) {
        return popups.CreateAndShowPopup<BlockAttackSummaryPopup, AttackSummaryPopupData>(summary, true);
    }
    return popups.CreateAndShowPopup<RegularAttackSummaryPopup, AttackSummaryPopupData>(summary, true);
}

// The server has applied the attack but left nothing to show: the player goes back to the slot with the
// server's own balance rather than with a failure for an action that succeeded.
Engine::Promise<> AttackController::FinishWithoutRewards(const std::string& why) {
    TovuLogger::Warn(why + "; the player block is refreshed from the server");
    // Attack resolves the run with this member, so clearing it makes the result an empty list.
    reward.clear();
    if (!apiService) {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> refreshed;
    try {
        // The empty handler drops the response, turning the typed promise into a plain one.
        refreshed = apiService->RefreshPlayer().Then([](const auto&) {});
    } catch (...) {
        refreshed = Engine::Promise<>::Rejected(std::current_exception());
    }
    // A failed refresh is logged and goes no further, so the returned promise still resolves and
    // the run can end normally.
    return refreshed.Catch([](const std::exception_ptr& e) {
        TovuLogger::Warn("The player refresh after an attack failed", e);
    });
}

void AttackController::HandleAttackFailure(const std::exception_ptr& failure) {
    // A run that has already settled has no screen state worth restoring.
    if (!lifeCyclePromise.IsPending()) {
        return;
    }
    // Undoes the switch made by Attack. When the request fails after a press in TargetSelection,
    // state is Attack and previousState is TargetSelection; the swap brings the target buttons
    // back, and IsChoosing is true again while the run is pending.
    std::swap(state, previousState);
    UpdateViews();
    if (IsNoPendingAttack(failure)) {
        // An earlier "/attack" whose reply was lost has been applied already.
        Engine::Ref<AttackController> self(this);
        FinishWithoutRewards("The server has no pending attack any more").Then([self] {
            if (self) {
                // The run ends as a success without rewards, after the player's data has been
                // refreshed.
                self->ResolveRun({});
            }
        });
        return;
    }
    HandleApiError(failure);
}

// Shared by the attack and the change of target. A lost connection is only announced on the error
// channel and the run stays pending, so the player can try again; other failures end the run.
void AttackController::HandleApiError(const std::exception_ptr& failure) {
    if (IsConnectionLost(failure)) {
        if (errorEvent) {
            errorEvent->Raise(std::any(ErrorEventArgs(failure, ErrorEventArgs::ErrorHandle::None)));
        }
        return;
    }
    Fail(failure);
}

// Logs each failure but rejects only a pending run, so it may be called more than once or after
// the run has ended.
void AttackController::Fail(const std::exception_ptr& failure) {
    TovuLogger::Error(failure, std::string("Attack screen"));
    if (lifeCyclePromise.IsPending()) {
        lifeCyclePromise.Reject(failure);
    }
}

void AttackController::Fail(const std::string& message) {
    Fail(std::make_exception_ptr(TovuException(message)));
}

void AttackController::ResolveRun(ClaimedRewards rewards) {
    // The first outcome stands; resolving after the run has settled does nothing.
    if (lifeCyclePromise.IsPending()) {
        lifeCyclePromise.Resolve(std::move(rewards));
    }
}

void AttackController::HandleBragRequested() {
    if (!bragService) {
        return;
    }
    Engine::Promise<> brag;
    try {
        // targetName follows changes of target, so the brag names the player attacked last.
        // Without a user model the own name is sent empty.
        brag = bragService->BragAttack(userModel ? userModel->GetUserName() : std::string(), targetName);
    } catch (...) {
        brag = Engine::Promise<>::Rejected(std::current_exception());
    }
    // A brag that does not happen is not the player's problem: only a line.
    brag.Catch([](const std::exception_ptr& e) { TovuLogger::Warn("The attack brag failed", e); });
}

// ---- Friends and revenge.

bool AttackController::IsChoosing() const {
    // Friends and Revenge count as choosing, because a list closed without a pick leaves its state
    // in place and the buttons must go on working.
    return lifeCyclePromise.IsPending() && state != State::Attack && state != State::Won;
}

void AttackController::HandleFriendsClick() {
    TovuLogger::Log("Clicked on friends");
    if (!IsChoosing()) {
        return;
    }
    // An unset hook counts as not signed in.
    const bool signedIn = isFacebookLoggedIn && isFacebookLoggedIn();
    // The list opens directly only when the player is signed in and has granted the friends
    // permission. Otherwise the offer popup comes first and is told which of the two cases applies
    // through signedIn.
    if (signedIn && hasUserFriendsPermission && hasUserFriendsPermission()) {
        ShowFriendsPopup();
        return;
    }
    if (!popupService) {
        Fail("The attack screen has no popup service");
        return;
    }
    Engine::Ref<AttackController> self(this);
    // Copied, so the connect step does not have to reach into the screen.
    auto connect = connectWithFacebook;
    // Declining and failing to connect both give false and simply leave the player where they
    // were. An error in the popup or the connection ends the run.
    OpenByTypeName<Core::PromisePopup<bool, bool>, bool, bool>(*popupService, kFriendsOfferPopupType,
                                                               signedIn)
        .Then([connect](bool accepted) {
            if (!accepted) {
                return Engine::Promise<bool>::Resolved(false);
            }
            return connect ? connect() : Engine::Promise<bool>::Resolved(false);
        })
        .Then([self](bool connected) {
            if (self && connected) {
                self->ShowFriendsPopup();
            }
        })
        .Catch([self](const std::exception_ptr& e) {
            if (self) {
                self->Fail(e);
            }
        });
}

// With no friends to list, a friend rewards popup opens instead. The state stays unchanged in that
// case, and a failure of that popup is only logged.
void AttackController::ShowFriendsPopup() {
    if (Friends().empty()) {
        if (!popupService) {
            Fail("The attack screen has no popup service");
            return;
        }
        OpenPlainByTypeName(*popupService, kFriendRewardsPopupType).Catch([](const std::exception_ptr& e) {
            TovuLogger::Error(e, std::string("Friend rewards popup"));
        });
        return;
    }
    ShowFriendSelectionPopup();
}

void AttackController::ShowFriendSelectionPopup() {
    if (!popupService) {
        Fail("The attack screen has no popup service");
        return;
    }
    ChangeState(State::Friends);
    // A copy, because Friends returns a reference to data owned elsewhere.
    const std::vector<User::ExternalUserData> friends = Friends();
    Engine::Ref<AttackController> self(this);
    // The uid goes to HandleListChoice. A failure of the list is logged without ending the run,
    // since the player can still attack the current target.
    popupService
        ->CreateAndShowPopup<AttackListPopup, std::vector<User::ExternalUserData>,
                             std::optional<std::string>>(friends)
        .Then([self](const std::optional<std::string>& uid) {
            if (self) {
                self->HandleListChoice(uid);
            }
        })
        .Catch([](const std::exception_ptr& e) { TovuLogger::Error(e, std::string("Friends list")); });
}

void AttackController::HandleRevengeClick() {
    TovuLogger::Log("Clicked on revenge");
    if (IsChoosing()) {
        ShowRevengePopup();
    }
}

void AttackController::ShowRevengePopup() {
    if (!popupService) {
        Fail("The attack screen has no popup service");
        return;
    }
    ChangeState(State::Revenge);
    // The random target, if there is one, comes first, followed by the revenge list: one random
    // target and three revenge entries give four rows. Without an attack action the popup opens
    // with no rows.
    std::vector<User::ExternalUserData> rows;
    if (const AttackActionResponse* action = Action()) {
        if (action->randomTarget) {
            rows.push_back(*action->randomTarget);
        }
        rows.insert(rows.end(), action->revengeList.begin(), action->revengeList.end());
    }
    Engine::Ref<AttackController> self(this);
    popupService
        ->CreateAndShowPopup<RevengeListPopup, std::vector<User::ExternalUserData>,
                             std::optional<std::string>>(rows)
        .Then([self](const std::optional<std::string>& uid) {
            if (self) {
                self->HandleListChoice(uid);
            }
        })
        .Catch([](const std::exception_ptr& e) { TovuLogger::Error(e, std::string("Revenge list")); });
}

void AttackController::HandleListChoice(const std::optional<std::string>& uid) {
    // No uid means that the list was closed without a pick, and the current target stays.
    if (uid) {
        ChangeAttack(*uid);
    }
}

// Listeners receive this object's name as a std::string inside the std::any.
void AttackController::RaiseLoading(const std::shared_ptr<Core::Events::GameEventArg>& channel) {
    if (channel) {
        channel->Raise(std::any(std::string(gameObject()->name())));
    }
}

void AttackController::ChangeAttack(const std::string& selectedId) {
    RaiseLoading(startLoadingEvent);
    // Picking the random entry returns to the target this run came with, so the server is not
    // asked. Both loading signals are still raised, which keeps them paired.
    if (selectedId == kRandomTargetId) {
        const std::optional<Target>& own = data.Target();
        if (own) {
            HandleChangeAttackResponse(*own);
        } else {
            Fail("The attack has no target");
        }
        RaiseLoading(endLoadingEvent);
        return;
    }
    TovuLogger::Log("Attack should change to id: " + selectedId);
    Engine::Promise<AttackChangeResponse> request;
    try {
        if (!apiService) {
            throw TovuException("The attack screen has no API service");
        }
        request = apiService->AttackChange(Services::API::Request::AttackChangeRequest(selectedId));
    } catch (...) {
        request = Engine::Promise<AttackChangeResponse>::Rejected(std::current_exception());
    }
    Engine::Ref<AttackController> self(this);
    request
        .Then([self](const AttackChangeResponse& response) {
            if (!self) {
                return;
            }
            // Both levels are checked before the target is read; the exception goes to the Catch
            // below.
            if (!response.actionData || !response.actionData->target) {
                throw TovuException("The attack change reply has no actionData.target");
            }
            self->HandleChangeAttackResponse(*response.actionData->target);
        })
        .Catch([self](const std::exception_ptr& e) {
            if (self) {
                self->HandleApiError(e);
            }
        })
        .Finally([self] {
            // Placed after the Catch, so the loading signal ends on success and on failure alike.
            if (self) {
                self->RaiseLoading(self->endLoadingEvent);
            }
        });
}

// Moves the screen to another target. A protected target is refused, while one with nothing left
// to attack gets a notice and is still shown. The view is then rebuilt or refilled, depending on
// whether the target's bundle is the current one.
void AttackController::HandleChangeAttackResponse(const Target& target) {
    if (!target.covel) {
        Fail("The attack target " + target.uid + " has no covel");
        return;
    }
    if (attackerLayout) {
        // The attackers shown belong to the previous target's buildings.
        attackerLayout->Clear();
    }
    const bool canAttack = AttackExtensions::CanAttack(*target.covel);
    // This return comes before lastTargetId is updated, so the id still names the last accepted
    // target, to which the popup's handler can go back.
    if (canAttack && target.isAttackProtected) {
        ShowTargetProtectedPopup();
        return;
    }
    if (!canAttack) {
        ShowNoTargetsPopup();
    }
    lastTargetId = target.uid;
    // By covel id (ICovelService also has a lookup by map position of the same name).
    const std::string bundleId =
        covelService ? static_cast<const ICovelBundleIds&>(*covelService).GetCovelBundleId(target.covel->id)
                     : std::string();
    // A different bundle needs its pack loaded and a new view made from it. With the same bundle
    // the existing view stays and only its building data changes.
    if (CurrentBundleId() != bundleId) {
        const std::string current = CurrentBundleId();
        Engine::Promise<> pack;
        try {
            pack = loadCovelBuildings
                       ? loadCovelBuildings(bundleId, current)
                       : Assets::CovelAssetsService::LoadCovelBuildings(bundleId, current, true);
        } catch (...) {
            pack = Engine::Promise<>::Rejected(std::current_exception());
        }
        Engine::Ref<AttackController> self(this);
        // Copied, because the target belongs to a reply that may be gone once the pack has loaded.
        const std::vector<Data::BuildingData> buildings = target.covel->buildingsState;
        pack.Then([self, buildings] {
                return self ? self->LoadCovelView(buildings, self->transform())
                            : Engine::Promise<>::Resolved();
            })
            .Then([self, target] {
                // Has to wait for the new view: HandleAttackChange hands covelView to the
                // targeting layout.
                if (self) {
                    self->HandleAttackChange(target);
                }
            })
            .Catch([self](const std::exception_ptr& e) {
                if (self) {
                    self->Fail(e);
                }
            });
        return;
    }
    if (covelView) {
        covelView->SetData(target.covel->buildingsState, true);
    }
    HandleAttackChange(target);
}

void AttackController::HandleAttackChange(const Target& target) {
    // This puts the screen back into TargetSelection, with the list the player picked from as
    // previousState.
    SetInitialState(target);
    targetName = target.displayName;
}

void AttackController::ShowNoTargetsPopup() {
    // The notice is optional: without a popup service it is skipped, whereas the lists fail the
    // run in that case.
    if (!popupService) {
        return;
    }
    // The list the player picked from; by the time the notice closes the screen has moved on to the target.
    const State openList = state;
    Engine::Ref<AttackController> self(this);
    popupService->CreateAndShowPopup<NoTargetsPopup>()
        .Then([self, openList] {
            if (self) {
                self->ReopenList(openList);
            }
        })
        .Catch([](const std::exception_ptr& e) { TovuLogger::Error(e, std::string("No targets popup")); });
}

void AttackController::ShowTargetProtectedPopup() {
    if (!popupService) {
        return;
    }
    // Where the player goes after closing the popup depends on previousState. If the list was
    // opened from TargetSelection, state is Friends or Revenge and previousState is
    // TargetSelection, so the last accepted target is requested again. If previousState is itself
    // a list, that list reopens.
    Engine::Ref<AttackController> self(this);
    popupService->CreateAndShowPopup<TargetProtectedPopup>()
        .Then([self] {
            if (!self) {
                return;
            }
            if (self->previousState == State::TargetSelection) {
                const AttackActionResponse* action = self->Action();
                if (self->lastTargetId) {
                    // The stored id comes first; the random target is used only when no target has
                    // been accepted yet.
                    self->ChangeAttack(*self->lastTargetId);
                } else if (action && action->randomTarget) {
                    self->ChangeAttack(action->randomTarget->uid);
                }
                return;
            }
            self->ReopenList(self->previousState);
        })
        .Catch(
            [](const std::exception_ptr& e) { TovuLogger::Error(e, std::string("Target protected popup")); });
}

// States other than the two lists open nothing, so callers may pass whatever state they saved.
void AttackController::ReopenList(State list) {
    if (list == State::Revenge) {
        ShowRevengePopup();
    } else if (list == State::Friends) {
        ShowFriendSelectionPopup();
    }
}

}  // namespace Tovu::Covel
