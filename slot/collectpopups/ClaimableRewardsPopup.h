#pragma once

#include <exception>
#include <memory>
#include <string>

#include "core/popups/PromisePopup.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "slot/interfaces/IRewardsService.h"
#include "slot/rewardviews/GenericRewardsView.h"

namespace Tovu::Rewards {

// Rewards waiting under a claim, taken with the claim button. Its data is one text: the claim source whose
// rewards the row shows, sent as the claim token when the player claims. A claim that succeeds closes the
// popup, flies the rewards onto their counters with the collect mask and then resolves the promise.
//
// One claim runs at a time: presses during a claim are ignored. A failed claim is logged, `message` shows
// claimFailedText and the close button appears: the next press claims again, and the close button or the
// back key leave the popup, rejecting its promise with the claim's failure. Until a claim has failed the
// close request leaves the popup open. In test mode (debugAnimation) the row shows its test rewards and a
// press runs the collect animation and resolves at once, without the server. Main thread only.
class ClaimableRewardsPopup : public Core::PromisePopup<std::string> {
public:
    // ---- Set by the template builder.
    Engine::Ref<UI::GenericRewardsView> rewardLayer;
    Engine::Ref<Engine::Button> claimButton;
    bool debugAnimation = false;
    // A line under the row; after a failed claim it shows claimFailedText.
    Engine::Ref<Engine::Text> message;
    std::string claimFailedText = "Couldn't claim your rewards.\nPlease try again.";
    // Unset: taken from the service locator when the popup wakes.
    std::shared_ptr<IRewardsService> rewardsService;

    // ---- Run time.
    std::string claimToken;
    // A claim runs (or has succeeded and the popup is closing).
    bool claiming = false;
    // The last failed claim, until the next press.
    std::exception_ptr claimFailure;

    // What the claim button does.
    void Claim();

protected:
    void OnAwake() override;
    void HandlePopupData(const std::string& data) override;
    // Only after a failed claim, and while no claim runs: rejects the promise with that failure.
    void ClosePopupRequested() override;

private:
    void ClaimFailed(const std::exception_ptr& failure);
    void Collect();
    void ShowMessage(const std::string& text, bool closable);
    std::exception_ptr missingService_;
    std::string messageText_;
};

}  // namespace Tovu::Rewards
