/*
 * Shows rewards, waits for a tap, claims them if needed and plays them onto the counters.
 * HandlePopupData fills the widgets and either rejects the promise or leaves the popup waiting;
 * Tap then goes through Claim or straight to Collect, whose animation ends in Resolve. Two fields
 * link these steps: collecting locks out taps and close requests, and claimFailure, set by a
 * failed claim, is what allows a close request to reject. OnAwake has to run before the data
 * arrives, because it reads the hint text and looks up the services that the rest relies on.
 */
#include "slot/collectpopups/TapToCollectPopup.h"

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/TemplateRegistry.h"

namespace Tovu::Rewards {

using Core::Logger::TovuLogger;

void TapToCollectPopup::OnAwake() {
    if (Engine::Button* area = touchArea.Get()) {
        area->onClick.Add(this, &TapToCollectPopup::Tap);
    }
    // Kept before anything overwrites the label: ShowClaimFailure replaces the text, and ShowHint
    // puts this copy back.
    if (Engine::Text* label = hint.Get()) {
        hintText_ = label->text();
    }
    // A failed lookup is stored rather than thrown, so that HandlePopupData can reject the promise
    // with the original exception and the opener hears of it.
    if (rewardsService == nullptr) {
        try {
            rewardsService = Services::ServiceLocator::Require<IRewardsService>("rewards service");
        } catch (...) {
            missingService_ = std::current_exception();
        }
    }
    if (soundService == nullptr) {
        soundService = Services::ServiceLocator::TryGetS<Audio::ISoundService>();
    }
    // Comes after the lookup so that the row can share the service found there. A row that already
    // has its own service keeps it.
    if (UI::GenericRewardsView* row = rewardsLayer.Get(); row != nullptr && row->rewardsService == nullptr) {
        row->rewardsService = rewardsService;
    }
    // The way out appears only once a claim has failed.
    if (Engine::Button* close = closeButton.Get()) {
        close->gameObject()->SetActive(false);
    }
}

void TapToCollectPopup::HandlePopupData(const TapToCollectData& popupData) {
    data = popupData;
    collecting = false;
    claimFailure = nullptr;
    ShowHint();

    // An empty title leaves the template's own text in place, on the front and the back copy
    // alike.
    if (Engine::Text* label = title.Get(); label != nullptr && !data.title.empty()) {
        label->set_text(data.title);
        if (Engine::Text* back = titleBack.Get()) {
            back->set_text(data.title);
        }
    }
    if (!data.ribbonSubtitle.empty() && Engine::TemplateRegistry::Shared().Has(subtitleRibbonPath)) {
        Engine::GameObject* ribbon =
            Engine::TemplateRegistry::Shared().Instantiate(subtitleRibbonPath, subtitleRibbonRoot.Get());
        if (Engine::Text* label =
                ribbon != nullptr ? ribbon->GetComponentInChildren<Engine::Text>(true) : nullptr) {
            label->set_text(data.ribbonSubtitle);
        }
    }
    if (Engine::Text* label = subtitle.Get()) {
        label->gameObject()->SetActive(!data.subtitle.empty());
        if (!data.subtitle.empty()) {
            label->set_text(data.subtitle);
        }
    }
    // The sound belongs to the effects: a popup without confetti objects stays silent even when
    // the data asks for confetti.
    if (!confetti.empty()) {
        for (const Engine::Ref<Engine::GameObject>& effect : confetti) {
            if (Engine::GameObject* object = effect.Get()) {
                object->SetActive(data.showConfetti);
            }
        }
        if (data.showConfetti && soundService != nullptr) {
            soundService->Play(kConfettiSound, 1, 1, false, 0);
        }
    }

    // The code below and the claim and collect steps use rewardsService without a null check, so a
    // popup without one has to end here.
    if (rewardsService == nullptr) {
        RejectLifeCycle(missingService_ != nullptr ? missingService_
                                                   : std::make_exception_ptr(Core::Error::TovuException(
                                                         "The collect popup has no rewards service")));
        return;
    }
    UI::GenericRewardsView* row = rewardsLayer.Get();
    // Debug data skips the reward lookup, so having no items does not reject the popup in this
    // mode.
    if (data.debug) {
        if (row != nullptr) {
            row->DebugCreate(nullptr);
            if (data.showCollectTargets) {
                rewardsService->HighlightBars(row);
            }
        }
        return;
    }

    // Items in the data win; the claimable source is asked only when there are none. If both are
    // empty there is nothing to show and the promise is rejected.
    RewardItemList rewards = data.rewardItems;
    if (rewards.empty()) {
        if (std::optional<RewardItemList> claimable =
                rewardsService->GetRewardsForClaimSource(data.claimableSource)) {
            rewards = *claimable;
        }
    }
    if (rewards.empty()) {
        RejectLifeCycle(std::make_exception_ptr(Core::Error::TovuException(kNoRewards)));
        return;
    }
    // A missing row is no error: the popup still waits for its tap, and Collect then finishes
    // without an animation.
    if (row != nullptr) {
        if (Engine::Transform* from = data.from.Get()) {
            row->Set(rewards, from);
        } else {
            row->Set(rewards, data.sourceRewardView);
        }
        if (data.showCollectTargets) {
            rewardsService->HighlightBars(row);
        }
    }
}

void TapToCollectPopup::Tap() {
    if (collecting || !HasPendingShow()) {
        return;
    }
    // Set before the claim starts, because ClaimFailed clears it. Setting it after the call could
    // undo that and leave the popup deaf to taps.
    collecting = true;
    claimFailure = nullptr;
    ShowHint();
    if (data.debug) {
        Collect();
        return;
    }
    const std::string token = rewardsService->GetClaimToken(data.claimableSource);
    // With a token such as "token-1" the rewards are claimed, whether or not the data has items.
    // Items without a token count as granted and go straight to Collect. With neither, the claim
    // is still sent with the empty token, so the outcome comes from the service.
    if (!token.empty() || data.rewardItems.empty()) {
        Claim(token);
        return;
    }
    Collect();
}

void TapToCollectPopup::ClosePopupRequested() {
    if (collecting || claimFailure == nullptr) {
        return;
    }
    RejectLifeCycle(claimFailure);
}

void TapToCollectPopup::Claim(const std::string& token) {
    Engine::Promise<RewardItemList> claim;
    // An exception thrown by the call itself becomes a rejected promise, so both kinds of failure
    // end in ClaimFailed.
    try {
        claim = rewardsService->ClaimRewards(token);
    } catch (...) {
        claim = Engine::Promise<RewardItemList>::Rejected(std::current_exception());
    }
    // The popup may be destroyed before the reply comes, so the handlers hold a Ref and check it
    // instead of capturing this.
    const Engine::Ref<TapToCollectPopup> self(this);
    claim
        .Then(
            [self](const RewardItemList&) {
                if (TapToCollectPopup* popup = self.Get()) {
                    popup->Collect();
                }
            },
            [self](const std::exception_ptr& failure) {
                if (TapToCollectPopup* popup = self.Get()) {
                    popup->ClaimFailed(failure);
                }
            })
        .Done();
}

void TapToCollectPopup::ClaimFailed(const std::exception_ptr& failure) {
    TovuLogger::Error(failure, "The rewards of the collect popup could not be claimed");
    // These two fields reopen both exits: Tap accepts a retry once collecting is false, and
    // ClosePopupRequested needs a stored failure to reject with.
    collecting = false;
    claimFailure = failure;
    ShowClaimFailure();
}

// collecting stays true from here on, so taps during the animation do nothing.
void TapToCollectPopup::Collect() {
    // Not awaited: the popup closes while the rewards fly. A wait the popup's end cut short means nothing.
    AnimateClose().Catch([](const std::exception_ptr&) {});
    if (Engine::GameObject* background = tint.Get()) {
        background->SetActive(false);
    }
    // Each branch yields a promise, finished, failed or running, so the single chain below settles
    // the popup in all three cases.
    Engine::Promise<> collected;
    if (UI::GenericRewardsView* row = rewardsLayer.Get()) {
        try {
            collected = rewardsService->AnimateRewardLayer(row, data.withCollectMask);
        } catch (...) {
            collected = Engine::Promise<>::Rejected(std::current_exception());
        }
    } else {
        collected = Engine::Promise<>::Resolved();
    }
    const Engine::Ref<TapToCollectPopup> self(this);
    collected
        .Catch([](const std::exception_ptr& failure) {
            TovuLogger::Error(failure, "The collect animation of the collect popup failed");
        })
        .Then([self] {
            if (TapToCollectPopup* popup = self.Get()) {
                popup->Resolve();
            }
        })
        .Done();
}

void TapToCollectPopup::ShowHint() {
    if (Engine::Text* label = hint.Get()) {
        label->set_text(hintText_);
    }
    if (Engine::Button* close = closeButton.Get()) {
        close->gameObject()->SetActive(false);
    }
}

void TapToCollectPopup::ShowClaimFailure() {
    if (Engine::Text* label = hint.Get()) {
        label->set_text(claimFailedText);
    }
    if (Engine::Button* close = closeButton.Get()) {
        close->gameObject()->SetActive(true);
    }
}

}  // namespace Tovu::Rewards
