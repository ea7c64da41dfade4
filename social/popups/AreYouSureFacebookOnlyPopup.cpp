/*
 * Settles the prompt's promise with a sign-in method: Facebook from the button, or the method
 * stored by HandlePopupData on a close.
 */
#include "social/popups/AreYouSureFacebookOnlyPopup.h"

#include <string>

namespace Tovu::Social {

std::int64_t AreYouSureFacebookOnlyPopup::SpinsRewards(const Rewards::RewardItemList& rewards) {
    for (const auto& reward : rewards) {
        // Null entries are skipped, and the first match ends the search without adding up later
        // ones.
        if (reward && reward->type == "spins") {
            return reward->baseQuantity;
        }
    }
    return 0;
}

void AreYouSureFacebookOnlyPopup::OnAwake() {
    if (Engine::Button* button = fbConnect.Get()) {
        // The handler holds a Ref instead of `this`, so a click after the popup is gone does
        // nothing.
        button->onClick.Add([self = Engine::Ref<AreYouSureFacebookOnlyPopup>(this)] {
            if (AreYouSureFacebookOnlyPopup* popup = self.Get()) {
                popup->Answer(Login::LoginMethod::Facebook);
            }
        });
    }
}

void AreYouSureFacebookOnlyPopup::HandlePopupData(const Login::LoginMethod& data) {
    previousMethod = data;
    if (Engine::Text* text = rewardText.Get()) {
        const std::int64_t spins = connectRewardModel ? SpinsRewards(connectRewardModel->value) : 0;
        text->set_text("+" + std::to_string(spins));
    }
}

void AreYouSureFacebookOnlyPopup::ClosePopupRequested() {
    PromisePopup::ClosePopupRequested();
    // A close also answers, so the caller waiting on the promise gets a result.
    Answer(previousMethod);
}

}  // namespace Tovu::Social
