/*
 * Drives a raid from the first spin to the summary popup and settles the run's promise with the
 * rewards or a failure. Load checks the action and fetches the covel view, and Activate enables
 * the spin button. Spin starts the wheel and the request together; OnReply checks the reply,
 * OnLoot stops the wheel, and HandleResponse plays the coins and either offers another spin or
 * goes to FinishLoot. Asynchronous steps hold a Ref to the screen and test it, since the screen
 * can be closed during any wait. The raised time scale is global, so it has to be put back on
 * every way out.
 */
#include "covel/loot/LootController.h"

#include <algorithm>
#include <any>
#include <utility>

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/events/ErrorEventArgs.h"
#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "core/popups/IPopupService.h"
#include "core/services/ServiceLocator.h"
#include "covel/loot/LootBottomBarView.h"
#include "covel/loot/LootWheelAnimation.h"
#include "covel/lootpopups/BlockLootSummaryPopup.h"
#include "covel/lootpopups/LootTargetBar.h"
#include "covel/lootpopups/PerfectLootSummaryPopup.h"
#include "covel/lootpopups/RegularLootSummaryPopup.h"
#include "covel/lootpopups/SuperLootSummaryPopup.h"
#include "covel/views/CovelView.h"
#include "engine/base/Exception.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "server/analytics/AnalyticsEventFactory.h"
#include "server/api/ApiExceptions.h"
#include "server/api/ApiService.h"
#include "server/dictionary/RTLNameFix.h"
#include "server/messages/RefreshPlayerResponse.h"
#include "slot/interfaces/ISoundService.h"
#include "social/interfaces/IBragService.h"

namespace Tovu::Covel {

using Core::Error::TovuException;
using Core::Logger::TovuLogger;
using Services::API::Response::LootResponse;
using Events = Analytics::Events::AnalyticsEventFactory;

namespace {

// Keeps a service that was set by hand and asks the locator only for an empty field. The field can
// stay null, which is why the users of these services test them first.
template <class T>
void Fill(std::shared_ptr<T>& field) {
    if (!field) {
        field = Services::ServiceLocator::TryGetS<T>();
    }
}

// AsException gives null for a failure of another type, so only a bad request with this one error
// code counts.
bool IsNoPendingLoot(const std::exception_ptr& failure) {
    const auto* refusal = Engine::AsException<Services::API::BadRequestException>(failure);
    return refusal != nullptr && refusal->errorCode == LootController::kNoPendingLoot;
}

}  // namespace

// The order of the tests is the priority. A super loot that is both perfect and blocked gets the
// Block popup, and a perfect super loot gets Super, never Perfect.
LootController::SummaryPopup LootController::ChooseSummaryPopup(const LootPopupData& data) {
    if (data.isBlocked) {
        return SummaryPopup::Block;
    }
    if (data.lootType == kSuperLootType) {
        return SummaryPopup::Super;
    }
    if (data.isPerfectLoot) {
        return SummaryPopup::Perfect;
    }
    return SummaryPopup::Regular;
}

void LootController::Awake() {
    Fill(covelService);
    Fill(popupService);
    Fill(soundService);
    Fill(bragService);
    Fill(analytics);
    if (spinButton) {
        // The click listener is not removed in OnDestroy, so it reaches the screen through a Ref
        // that it tests on each click.
        Engine::Ref<LootController> self(this);
        spinButton->onClick.Add([self] {
            if (self) {
                self->OnSpinButtonClicked();
            }
        });
        // The button stays off until Activate has filled the bottom bar.
        spinButton->set_interactable(false);
    }
    if (bragEvent) {
        Engine::Ref<LootController> self(this);
        // The key is kept because OnDestroy needs it to take this listener off an event that can
        // outlive the screen.
        bragKey_ = bragEvent->RegisterListener([self] {
            if (self) {
                self->HandleBragRequested();
            }
        });
    }
}

void LootController::OnDestroy() {
    Cleanup();
    if (bragEvent) {
        bragEvent->UnregisterListener(bragKey_);
    }
}

// Runs when the screen is destroyed, perhaps in the middle of an animation: it ends the pending
// defender calls, the two sounds and the raised time scale, which would otherwise carry over to
// whatever is shown next.
void LootController::Cleanup() {
    Engine::Tweens::Kill(kSuperDefenseTween);
    StopSound(kBearBlockSound);
    StopSound(kPullCoinsSound);
    RestoreTimeScale();
}

// ---- Loading and showing.

void LootController::Load() {
    // Clearing the last reply makes SpinsLeft read the action's own count again, and clearing
    // defenderShown_ lets the defender appear once in the new run.
    currentLootResponse.reset();
    isAnimatingStory = false;
    defenderShown_ = false;
    SetSpinInteractable(false);
    // An action the screen cannot show ends the run before anything of it is shown.
    auto refuse = [](const std::string& why) {
        TovuLogger::Error(why);
        throw TovuException(why);
    };
    if (!data.target) {
        refuse("The loot action has no target");
    }
    if (!data.target->covel) {
        refuse("The loot target '" + data.target->uid + "' has no covel");
    }
    if (data.wheel.empty()) {
        refuse("The loot action's wheel has no segments");
    }
    if (!covelService) {
        Services::ServiceLocator::ThrowNotRegistered("covel service of the loot screen");
    }
    ShowBottomBar(false);
    lootType = data.type;
    targetName = data.target->displayName;
    std::string pack = data.CovelBundleId();
    if (pack.empty()) {
        pack = covelService->CurrentCovelBundleId();
    }
    // One message serves both failures: it is thrown when no view comes back and it wraps any
    // foreign exception on the way.
    const std::string missing = kCovelViewMissing + pack;
    Engine::Ref<LootController> self(this);
    const auto run = lifeCyclePromise;
    // The view arrives later, and Load does not wait for it: the target bar below is filled at
    // once. A throw from ShowCovelView ends up in the Catch as well.
    covelService->GetCurrentCovelView()
        .Then([self, missing](const std::shared_ptr<ICovelViewTemplate>& view) {
            if (!view) {
                throw TovuException(missing);
            }
            if (self) {
                self->ShowCovelView(view);
            }
        })
        .Catch([run, missing](const std::exception_ptr& e) {
            // A run that was settled meanwhile, for example by closing the screen, is neither
            // logged nor rejected again. A TovuException passes on unchanged, while any other
            // failure is wrapped with its cause kept.
            if (run.IsPending()) {
                TovuLogger::Error(e, missing);
                run.Reject(Engine::IsException<TovuException>(e)
                               ? e
                               : std::make_exception_ptr(TovuException(missing, e)));
            }
        });
    if (lootTargetBar) {
        lootTargetBar->SetData(data.target->profileImageUrl,
                               Dictionary::RTLNameFix::ApplyRTLFixIfNeeded(targetName), data.lootAmount);
    }
}

void LootController::ShowCovelView(const std::shared_ptr<ICovelViewTemplate>& view) {
    // The old view goes only once a new template has arrived, and before the new view is made, so
    // two never stand in the container together.
    if (covelView) {
        Engine::DestroyImmediate(covelView->gameObject());
    }
    Engine::Transform* parent = covelContainer ? covelContainer.Get() : transform();
    Engine::GameObject* root = view->Instantiate(parent);
    CovelView* made = root != nullptr ? root->GetComponentInChildren<CovelView>(true) : nullptr;
    if (made == nullptr) {
        throw TovuException("The covel view template made no covel view");
    }
    covelView = Engine::Ref<CovelView>(made);
    made->SetData(data.target->covel->buildingsState, false);
}

// The button is enabled only after SetData resolves, so that no spin can start on a wheel that is
// still being filled. Without a bottom bar there is nothing to wait for.
void LootController::Activate() {
    FeatureController::Activate();
    ShowBottomBar(true);
    if (!lootBottomBarView) {
        SetSpinInteractable(true);
        return;
    }
    Engine::Ref<LootController> self(this);
    lootBottomBarView->SetData(data.betMulti, data.wheel).Then([self] {
        if (self) {
            self->SetSpinInteractable(true);
        }
    });
}

// ---- A spin.

int LootController::SpinsLeft() const {
    // The latest reply wins over the action. If the action came with 3 spins and the last reply
    // says 2, the result is 2.
    if (currentLootResponse && currentLootResponse->lootResultData) {
        return currentLootResponse->lootResultData->numberOfSpins;
    }
    return data.numberOfSpins;
}

void LootController::OnSpinButtonClicked() {
    Spin();
}

// Starts the wheel and the server request side by side. The reply is checked as soon as it
// arrives, but the wheel is told to stop only when it has also reached full speed, whichever comes
// later.
void LootController::Spin() {
    if (analytics) {
        analytics->SendAnalyticEvent(Events::CreateLootSpinPressedEvent(SpinsLeft()));
    }
    // Switched off before the request goes out, so a second press cannot send another one during
    // this spin.
    SetSpinInteractable(false);
    if (tutorialHandActivator) {
        tutorialHandActivator->SetActive(false);
    }
    // Without a bottom bar an already resolved promise stands in, and the reply is then played
    // without a wait for the wheel.
    Engine::Promise<> started =
        lootBottomBarView ? lootBottomBarView->StartWheel() : Engine::Promise<>::Resolved();
    if (!apiService) {
        HandleSpinFailure(std::make_exception_ptr(TovuException("The loot screen has no server client")));
        return;
    }
    Engine::Ref<LootController> self(this);
    // OnReply throws on a bad reply, and the throw lands in the Catch below, so a malformed reply
    // and a failed request both go through HandleSpinFailure.
    apiService->Loot()
        .Then([self, started](const LootResponse& reply) {
            if (!self) {
                return;
            }
            self->OnReply(reply);
            started.Then([self, reply] {
                if (self) {
                    self->OnLoot(reply);
                }
            });
        })
        .Catch([self](const std::exception_ptr& e) {
            if (self) {
                self->HandleSpinFailure(e);
            }
        });
}

// Accepts a reply or throws. With a wheel of 6 segments the index must be 0 to 5; an index of 6 or
// -1 is refused. The later steps read lootResultData without a test of their own, so they depend
// on this check having passed.
void LootController::OnReply(const LootResponse& reply) {
    // The reply is checked before anything plays it: the wheel can only stop on a segment it has.
    if (!reply.lootResultData) {
        throw TovuException("Loot response: No loot result returned in response");
    }
    const int index = reply.lootResultData->lootResultIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= data.wheel.size()) {
        throw TovuException("Loot response: wheel index " + std::to_string(index) +
                            " is outside the wheel of " + std::to_string(data.wheel.size()) + " segments");
    }
    if (analytics) {
        analytics->SendAnalyticEvent(Events::CreateLootSpinResultEvent(
            reply.lootResultData->numberOfSpins, data.wheel[static_cast<std::size_t>(index)]));
    }
    // Stored last, so a refused reply leaves the previous one in place for SpinsLeft and
    // UpdateLootSum.
    currentLootResponse = reply;
}

// Sorts a failure into three outcomes. A lost connection keeps the run open and lets the player
// spin again, a raid the server has already applied resolves the run with no rewards, and anything
// else rejects it.
void LootController::HandleSpinFailure(const std::exception_ptr& failure) {
    if (Engine::IsException<Services::API::ConnectionLostException>(failure)) {
        TovuLogger::Warn("The loot request lost its connection", failure);
        if (lootBottomBarView) {
            lootBottomBarView->OnError();
        }
        OnSpinRecovered();
        SetSpinInteractable(true);
        // Raised last, when the button is already back on and the screen can take another press.
        if (errorEvent) {
            errorEvent->Raise(
                std::any(Error::ErrorEventArgs(failure, Error::ErrorEventArgs::ErrorHandle::None)));
        }
        return;
    }
    if (IsNoPendingLoot(failure)) {
        // An earlier request of this raid reached the server and its reply was lost: the loot is applied
        // already, so the player's block is fetched again and the raid ends with nothing more to add.
        LeaveWithoutSummary("Loot request: the server has no pending loot, it was applied already", {});
        return;
    }
    Fail(failure);
}

// The failure is logged in any case, but the promise is rejected only if nothing has settled it
// before.
void LootController::Fail(const std::exception_ptr& failure) {
    TovuLogger::Error(failure, std::string("The loot screen failed"));
    const auto run = lifeCyclePromise;
    if (run.IsPending()) {
        run.Reject(failure);
    }
}

// Runs once both the reply and the full-speed wheel are there. The index was checked by OnReply,
// so it names a segment of this wheel.
void LootController::OnLoot(const LootResponse& reply) {
    SetSpinInteractable(false);
    Engine::Ref<LootController> self(this);
    Engine::Promise<> stopped =
        lootBottomBarView ? lootBottomBarView->StopWheel(reply.lootResultData->lootResultIndex, false)
                          : Engine::Promise<>::Resolved();
    // The Catch stands after the Then, so it takes a failed stop as well as anything
    // HandleResponse throws.
    stopped
        .Then([self, reply] {
            if (self) {
                self->HandleResponse(reply);
            }
        })
        .Catch([self](const std::exception_ptr& e) {
            if (self) {
                self->Fail(e);
            }
        });
}

// Chooses what follows a spin once the wheel rests. A block ends the raid whatever the count says:
// a blocked reply with 2 spins left still goes to FinishLoot after an extra pause. Otherwise 0
// spins finish the raid, and 2 reset the wheel and enable the button.
void LootController::HandleResponse(const LootResponse& reply) {
    const bool blocked = reply.lootResultData->isBlocked;
    if (blocked) {
        ShowSuperDefense();
    }
    Engine::Ref<LootController> self(this);
    ShowCoinsAnimation(blocked)
        .Then([self, reply, blocked]() -> Engine::Promise<> {
            if (!self) {
                return Engine::Promise<>::Resolved();
            }
            if (blocked) {
                return self->promiseTimer.WaitFor(kBlockedFinishDelay)
                    .Then([self, reply]() -> Engine::Promise<> {
                        return self ? self->FinishLoot(reply) : Engine::Promise<>::Resolved();
                    });
            }
            if (reply.lootResultData->numberOfSpins <= 0) {
                return self->FinishLoot(reply);
            }
            if (self->lootBottomBarView) {
                self->lootBottomBarView->ResetWheel();
            }
            self->SetSpinInteractable(true);
            return Engine::Promise<>::Resolved();
        })
        .Catch([self](const std::exception_ptr& e) {
            if (self) {
                self->Fail(e);
            }
        });
}

// Ends the raid with a summary if the rewards contain gold. Both early exits settle the run
// through LeaveWithoutSummary and return a resolved promise, so HandleResponse does not see them
// as failures.
Engine::Promise<> LootController::FinishLoot(const LootResponse& reply) {
    if (!reply.claimedRewards) {
        LeaveWithoutSummary(kNoRewards, {});
        return Engine::Promise<>::Resolved();
    }
    const ClaimedRewards& rewards = *reply.claimedRewards;
    // Takes the first gold entry; entries with no reward attached are passed over rather than
    // dereferenced.
    const auto gold = std::find_if(rewards.begin(), rewards.end(), [](const Rewards::ClaimedReward& claimed) {
        return claimed.reward && claimed.reward->type == kGold;
    });
    if (gold == rewards.end()) {
        LeaveWithoutSummary(kNoGold, rewards);
        return Engine::Promise<>::Resolved();
    }
    const Rewards::RewardItem& reward = *gold->reward;
    if (analytics) {
        analytics->SendAnalyticEvent(Events::CreateLootCompletedEvent(reward.quantity));
    }
    // The popup data is built now and copied into the callback, because `reward` points into the
    // reply, which may be gone when the delay is over.
    const LootPopupData popupData(lootType, reward.baseQuantity, reward.quantity,
                                  static_cast<int>(reward.multiplier), reply.lootResultData->isPerfectLoot,
                                  Dictionary::RTLNameFix::ApplyRTLFixIfNeeded(targetName),
                                  reply.lootResultData->isBlocked, true);
    Engine::Ref<LootController> self(this);
    const auto run = lifeCyclePromise;
    // The run resolves only after the popup's promise does, and with all claimed rewards, not just
    // the gold shown. If the screen is gone by then, the popup is skipped and the promise is
    // resolved only if it is still pending.
    return promiseTimer.WaitFor(kSummaryDelay)
        .Then([self, popupData]() -> Engine::Promise<> {
            return self ? self->ShowSummaryPopup(popupData) : Engine::Promise<>::Resolved();
        })
        .Then([run, rewards] {
            if (run.IsPending()) {
                run.Resolve(rewards);
            }
        });
}

void LootController::LeaveWithoutSummary(const std::string& why, const ClaimedRewards& rewards) {
    // The server has applied the loot, so this is no failed action: the player goes back to the slot with
    // what was granted, and the player's block comes fresh from the server since the reply cannot be trusted
    // to carry it.
    TovuLogger::Error(why);
    // The refresh is not waited for: the run resolves right away, and a failed refresh leaves only
    // a warning.
    if (apiService) {
        apiService->RefreshPlayer().Catch([](const std::exception_ptr& e) {
            TovuLogger::Warn("Refreshing the player after the loot failed", e);
        });
    }
    const auto run = lifeCyclePromise;
    if (run.IsPending()) {
        run.Resolve(rewards);
    }
}

// ---- Animations.

void LootController::ShowSuperDefense() {
    // The defender can be asked for by HandleResponse and by the delayed call of AnimateLootStory,
    // but it enters once per run. The flag is set before the template is tried, so a template that
    // makes nothing is not tried again until the next Load.
    if (defenderShown_) {
        return;
    }
    defenderShown_ = true;
    PlaySound(kBearBlockSound);
    Engine::Transform* parent = defenderHolder ? defenderHolder.Get() : transform();
    Engine::GameObject* defender =
        defenderTemplate.empty() ? nullptr
                                 : Engine::TemplateRegistry::Shared().Instantiate(defenderTemplate, parent);
    if (defender == nullptr) {
        TovuLogger::Warn("The loot screen's defender template '" + defenderTemplate + "' made nothing");
        return;
    }
    defenderAnimator =
        Engine::Ref<Engine::Animator>(defender->GetComponentInChildren<Engine::Animator>(true));
    const float delay = animationData ? animationData->defenderEnterDelay : 0;
    Engine::Ref<LootController> self(this);
    // The trigger waits for defenderEnterDelay. The call shares its id with the one in
    // AnimateLootStory, so Cleanup ends both with a single Kill.
    Engine::Tweens::DelayedCall(delay, [self] {
        if (self && self->defenderAnimator) {
            self->defenderAnimator->SetTrigger(kDefendTrigger);
        }
    }).SetId(kSuperDefenseTween);
}

Engine::Promise<> LootController::ShowCoinsAnimation(bool blocked) {
    // Without animationData a default LootAnimationData supplies the duration, so the coins still
    // end after a defined time.
    const LootAnimationData timings = animationData ? *animationData : LootAnimationData{};
    return PlayCoins(kCoinsTimeScale, blocked ? kLootBlockedTrigger : kLootTrigger,
                     timings.GetAnimationDuration(false, blocked));
}

// The promise follows `seconds` and not the animator's state, so it resolves even when no animator
// is set. The time scale goes back to normal when the wait is over, or in Cleanup if the screen
// closes first.
Engine::Promise<> LootController::PlayCoins(float timeScale, const char* trigger, float seconds) {
    Engine::Time::set_timeScale(timeScale);
    timeScaleRaised_ = true;
    if (animator) {
        animator->SetTrigger(trigger);
    }
    Engine::Ref<LootController> self(this);
    return promiseTimer.WaitFor(seconds).Then([self] {
        if (self) {
            self->RestoreTimeScale();
        }
    });
}

void LootController::RestoreTimeScale() {
    // The flag makes this harmless to call twice and keeps a screen that never raised the scale
    // from touching it. The scale goes to 1, not to the value it had before PlayCoins.
    if (timeScaleRaised_) {
        timeScaleRaised_ = false;
        Engine::Time::set_timeScale(1);
    }
}

void LootController::OnCoinsReachedTarget() {
    UpdateLootSum();
}

void LootController::UpdateLootSum() {
    // A story animation makes no request of its own, so there is no fresh amount to show for it;
    // the flag stays set until the next Load.
    if (isAnimatingStory || !lootBottomBarView || !currentLootResponse ||
        !currentLootResponse->lootResultData) {
        return;
    }
    lootBottomBarView->UpdateLootSum(currentLootResponse->lootResultData->lootAmount);
}

// Plays the wheel and the coins with no server request. Nothing here waits for the wheel to stop,
// so a blocked story delays the defender by the wheel's end time, where HandleResponse can call it
// directly.
void LootController::AnimateLootStory(bool blocked) {
    isAnimatingStory = true;
    if (lootBottomBarView) {
        lootBottomBarView->StartWheel();
    }
    ShowCoinsAnimation(blocked);
    if (blocked) {
        const float wait = lootBottomBarView && lootBottomBarView->wheelAnimator
                               ? lootBottomBarView->wheelAnimator->endWheelAnimationTime
                               : 1.383f;
        Engine::Ref<LootController> self(this);
        Engine::Tweens::DelayedCall(wait, [self] {
            if (self) {
                self->ShowSuperDefense();
            }
        }).SetId(kSuperDefenseTween);
    }
}

// ---- Summary and brag.

Engine::Promise<> LootController::ShowSummaryPopup(const LootPopupData& popupData) {
    // The bars are hidden before the service is tested. A missing service comes back as a rejected
    // promise, which travels through FinishLoot to the Catch in HandleResponse and fails the run.
    ShowBottomBar(false);
    if (lootTargetBar) {
        lootTargetBar->gameObject()->SetActive(false);
    }
    if (!popupService) {
        return Engine::Promise<>::Rejected(TovuException("The loot screen has no popup service"));
    }
    switch (ChooseSummaryPopup(popupData)) {
        case SummaryPopup::Block:
            return popupService->CreateAndShowPopup<BlockLootSummaryPopup, LootPopupData>(popupData, true);
        case SummaryPopup::Super:
            return popupService->CreateAndShowPopup<SuperLootSummaryPopup, LootPopupData>(popupData, true);
        case SummaryPopup::Perfect:
            return popupService->CreateAndShowPopup<PerfectLootSummaryPopup, LootPopupData>(popupData, true);
        case SummaryPopup::Regular:
            break;
    }
    return popupService->CreateAndShowPopup<RegularLootSummaryPopup, LootPopupData>(popupData, true);
}

// Without a user model the player's name is sent empty. The target's name goes out as it came,
// without the right-to-left fix that the target bar and the popup data apply.
void LootController::HandleBragRequested() {
    if (!bragService) {
        return;
    }
    const std::string me = userModel ? userModel->displayName->value : std::string();
    bragService->BragLoot(me, targetName).Done();
}

// ---- Helpers.

void LootController::SetSpinInteractable(bool on) {
    if (spinButton) {
        spinButton->set_interactable(on);
    }
}

// Like the other helpers here, this does nothing when its object is unset, so callers need no test
// of their own.
void LootController::ShowBottomBar(bool on) {
    if (lootBottomBarView) {
        lootBottomBarView->gameObject()->SetActive(on);
    }
}

void LootController::PlaySound(const char* id) {
    if (soundService) {
        soundService->Play(id, 1, 1, false, 0);
    }
}

void LootController::StopSound(const char* id) {
    if (soundService) {
        soundService->Stop(id, 0);
    }
}

}  // namespace Tovu::Covel
