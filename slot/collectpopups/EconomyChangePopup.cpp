/*
 * Shows the rewards of one claim source, claims them on a press and settles the popup's promise.
 * OnAwake fills the row, HandlePopupOpen resets the state, and Claim leads to Collect on success;
 * ClosePopupRequested is the way out after a failure. `claiming` and `claimFailure` decide which
 * of these may act. Callbacks hold a Ref to the popup and leave it alone if it has gone.
 */
#include "slot/collectpopups/EconomyChangePopup.h"

#include <optional>
#include <vector>

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"

namespace Tovu::Rewards {

using Core::Logger::TovuLogger;

void EconomyChangePopup::OnAwake() {
    if (Engine::Text* label = message.Get()) {
        // Keeps the template's own text, because ShowMessage overwrites the label after a failed
        // claim and a retry has to restore it.
        messageText_ = label->text();
    }
    if (rewardsService == nullptr) {
        try {
            rewardsService = Services::ServiceLocator::Require<IRewardsService>("rewards service");
        } catch (...) {
            // Only stored and logged here; HandlePopupOpen rejects the promise with it.
            missingService_ = std::current_exception();
            TovuLogger::Error(missingService_, "The economy change popup cannot show its rewards");
        }
    }
    ShowMessage(messageText_, false);
    UI::GenericRewardsView* row = rewardsView.Get();
    if (row == nullptr || rewardsService == nullptr) {
        return;
    }
    if (row->rewardsService == nullptr) {
        row->rewardsService = rewardsService;
    }
    row->Set(rewardsService->GetRewardsForClaimSource(kClaimSource).value_or(RewardItemList{}),
             std::vector<Engine::Ref<UI::RewardView>>{});
}

void EconomyChangePopup::HandlePopupOpen() {
    claiming = false;
    claimFailure = nullptr;
    ShowMessage(messageText_, false);
    if (rewardsService == nullptr) {
        RejectLifeCycle(missingService_ != nullptr ? missingService_
                                                   : std::make_exception_ptr(Core::Error::TovuException(
                                                         "The economy change popup has no rewards service")));
    }
}

void EconomyChangePopup::Claim() {
    // `claiming` stays true after a successful claim, so a press while the reward is flying cannot
    // claim again. A failure or a new opening clears it.
    if (claiming || !HasPendingShow()) {
        return;
    }
    claiming = true;
    claimFailure = nullptr;
    ShowMessage(messageText_, false);
    Engine::Promise<RewardItemList> claim;
    try {
        claim = rewardsService->ClaimRewards(rewardsService->GetClaimToken(kClaimSource));
    } catch (...) {
        // A throw from the service becomes a rejected promise, so it reaches the same handler as a
        // refused claim and `claiming` is cleared.
        claim = Engine::Promise<RewardItemList>::Rejected(std::current_exception());
    }
    const Engine::Ref<EconomyChangePopup> self(this);
    claim
        .Then(
            [self](const RewardItemList& granted) {
                if (EconomyChangePopup* popup = self.Get()) {
                    popup->Collect(granted);
                }
            },
            [self](const std::exception_ptr& failure) {
                if (EconomyChangePopup* popup = self.Get()) {
                    popup->claiming = false;
                    popup->claimFailure = failure;
                    popup->ShowMessage(popup->claimFailedText, true);
                }
            })
        .Done();
}

void EconomyChangePopup::ClosePopupRequested() {
    if (claiming || claimFailure == nullptr) {
        return;
    }
    RejectLifeCycle(claimFailure);
}

void EconomyChangePopup::Collect(const RewardItemList& granted) {
    Engine::Promise<> landed;
    // Only the first reward flies: for gold 5000 and spins 5 that is the gold. A null first entry
    // counts as nothing to fly.
    if (granted.empty() || granted.front() == nullptr) {
        landed = Engine::Promise<>::Resolved();
    } else {
        try {
            landed = rewardsService->AnimateRewardItem(granted.front(), transform(), false);
        } catch (...) {
            landed = Engine::Promise<>::Rejected(std::current_exception());
        }
    }
    const Engine::Ref<EconomyChangePopup> self(this);
    // Catch stands before Then so that a failed animation is logged and the popup still resolves;
    // the claim itself has already succeeded.
    landed
        .Catch([](const std::exception_ptr& failure) {
            TovuLogger::Error(failure, "The reward of the economy change popup could not fly to its counter");
        })
        .Then([self] {
            if (EconomyChangePopup* popup = self.Get()) {
                popup->ResolveLifeCycle();
            }
        })
        .Done();
}

void EconomyChangePopup::ShowMessage(const std::string& text, bool closable) {
    if (Engine::Text* label = message.Get()) {
        label->set_text(text);
    }
    if (Engine::Button* close = closeButton.Get()) {
        close->gameObject()->SetActive(closable);
    }
}

}  // namespace Tovu::Rewards
