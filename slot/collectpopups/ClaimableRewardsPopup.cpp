/*
 * Takes the popup from opening to a settled promise. HandlePopupData stores the claim source and
 * fills the row, and Claim sends it; success goes on to Collect, which closes, animates and
 * resolves, while failure goes to ClaimFailed, which reopens the popup for another press.
 * `claiming` blocks presses and close requests from the press onward, and only a failure or new
 * popup data clears it. The asynchronous callbacks hold an Engine::Ref and test it, because the
 * popup may be gone when they run.
 */
#include "slot/collectpopups/ClaimableRewardsPopup.h"

#include <optional>
#include <vector>

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"

namespace Tovu::Rewards {

using Core::Logger::TovuLogger;

namespace {

// The collect animation of a row, its failure (thrown or rejected) logged: the promise always resolves.
Engine::Promise<> CollectRow(IRewardsService& rewards, UI::GenericRewardsView* row) {
    if (row == nullptr) {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> collected;
    try {
        collected = rewards.AnimateRewardLayer(row, true);
    } catch (...) {
        collected = Engine::Promise<>::Rejected(std::current_exception());
    }
    // Absorbing the failure here lets Collect attach only a success handler: a broken animation
    // still resolves the popup, since the rewards are already claimed.
    return collected.Catch([](const std::exception_ptr& failure) {
        TovuLogger::Error(failure, "The collect animation of the claimable rewards popup failed");
    });
}

}  // namespace

void ClaimableRewardsPopup::OnAwake() {
    if (Engine::Button* button = claimButton.Get()) {
        button->onClick.Add(this, &ClaimableRewardsPopup::Claim);
    }
    if (Engine::Text* label = message.Get()) {
        messageText_ = label->text();
    }
    if (rewardsService == nullptr) {
        try {
            rewardsService = Services::ServiceLocator::Require<IRewardsService>("rewards service");
        } catch (...) {
            // The lookup failure is kept rather than thrown, so that HandlePopupData can reject
            // the popup's promise with it.
            missingService_ = std::current_exception();
        }
    }
    if (UI::GenericRewardsView* row = rewardLayer.Get(); row != nullptr && row->rewardsService == nullptr) {
        row->rewardsService = rewardsService;
    }
    // Must come after the label's own text has been stored, or it would overwrite the label with
    // an empty string.
    ShowMessage(messageText_, false);
}

void ClaimableRewardsPopup::HandlePopupData(const std::string& data) {
    claimToken = data;
    claiming = false;
    claimFailure = nullptr;
    ShowMessage(messageText_, false);
    // Checked before test mode and before the row, so a popup without a service is rejected in
    // every mode.
    if (rewardsService == nullptr) {
        RejectLifeCycle(missingService_ != nullptr
                            ? missingService_
                            : std::make_exception_ptr(Core::Error::TovuException(
                                  "The claimable rewards popup has no rewards service")));
        return;
    }
    UI::GenericRewardsView* row = rewardLayer.Get();
    if (row == nullptr) {
        return;
    }
    if (debugAnimation) {
        row->DebugCreate(nullptr);
        return;
    }
    // An unknown claim source gives an empty row, not an error; the claim can still be sent.
    const RewardItemList rewards =
        rewardsService->GetRewardsForClaimSource(claimToken).value_or(RewardItemList{});
    // The row is still empty here, so only the gold counter is raised.
    rewardsService->HighlightBars(row);
    row->Set(rewards, std::vector<Engine::Ref<UI::RewardView>>{});
}

void ClaimableRewardsPopup::Claim() {
    if (claiming || !HasPendingShow()) {
        return;
    }
    // Set before the request goes out, so a second press is already ignored while ClaimRewards
    // runs.
    claiming = true;
    claimFailure = nullptr;
    ShowMessage(messageText_, false);
    if (debugAnimation) {
        CollectRow(*rewardsService, rewardLayer.Get()).Done();
        Resolve();
        return;
    }
    Engine::Promise<RewardItemList> claim;
    // A throw becomes a rejected promise, so both kinds of failure end in ClaimFailed and leave
    // the popup usable.
    try {
        claim = rewardsService->ClaimRewards(claimToken);
    } catch (...) {
        claim = Engine::Promise<RewardItemList>::Rejected(std::current_exception());
    }
    const Engine::Ref<ClaimableRewardsPopup> self(this);
    // The rewards returned by the claim are not used; the row flies what HandlePopupData put into
    // it.
    claim
        .Then(
            [self](const RewardItemList&) {
                if (ClaimableRewardsPopup* popup = self.Get()) {
                    popup->Collect();
                }
            },
            [self](const std::exception_ptr& failure) {
                if (ClaimableRewardsPopup* popup = self.Get()) {
                    popup->ClaimFailed(failure);
                }
            })
        .Done();
}

void ClaimableRewardsPopup::ClosePopupRequested() {
    // Claim clears claimFailure when it sets `claiming`, so a retry shuts this way out until it
    // fails too.
    if (claiming || claimFailure == nullptr) {
        return;
    }
    RejectLifeCycle(claimFailure);
}

void ClaimableRewardsPopup::ClaimFailed(const std::exception_ptr& failure) {
    TovuLogger::Error(failure, "The rewards of the claimable rewards popup could not be claimed");
    claiming = false;
    claimFailure = failure;
    ShowMessage(claimFailedText, true);
}

void ClaimableRewardsPopup::Collect() {
    const Engine::Ref<ClaimableRewardsPopup> self(this);
    // The rewards fly once the popup has closed; a close wait cut short (the animator went) flies them all
    // the same, so the promise still settles.
    const auto collect = [self] {
        // Tested again because the popup can be destroyed during its closing animation.
        ClaimableRewardsPopup* popup = self.Get();
        if (popup == nullptr) {
            return;
        }
        CollectRow(*popup->rewardsService, popup->rewardLayer.Get())
            .Then([self] {
                if (ClaimableRewardsPopup* shown = self.Get()) {
                    shown->Resolve();
                }
            })
            .Done();
    };
    AnimateClose().Then(collect, collect).Done();
}

// Sets the text and the close button together, so the button shows only beside the failure
// message. Either widget may be unset.
void ClaimableRewardsPopup::ShowMessage(const std::string& text, bool closable) {
    if (Engine::Text* label = message.Get()) {
        label->set_text(text);
    }
    if (Engine::Button* close = closeButton.Get()) {
        close->gameObject()->SetActive(closable);
    }
}

}  // namespace Tovu::Rewards
