#pragma once

#include <exception>
#include <memory>
#include <string>

#include "core/popups/PromisePopup.h"
#include "engine/base/Ref.h"
#include "engine/ui/Text.h"
#include "slot/interfaces/IRewardsService.h"
#include "slot/rewardviews/GenericRewardsView.h"

namespace Tovu::Rewards {

// The rewards the server grants for a change of the game's economy (claim source "economyChange"). The row
// shows them from the moment the popup wakes; Claim (bound to a button on the popup) claims them and flies
// the first granted reward from the popup to its counter; the promise resolves once it has landed.
//
// One claim runs at a time: presses during a claim are ignored. A failed claim (the rewards service has
// logged it) makes `message` show claimFailedText and the close button appear: the next press claims again,
// and the close button or the back key leave the popup, rejecting its promise with the claim's failure.
// Until a claim has failed the close request leaves the popup open. Main thread only.
class EconomyChangePopup : public Core::PromisePopup<> {
public:
    static constexpr const char* kClaimSource = "economyChange";

    // ---- Set by the template builder.
    Engine::Ref<UI::GenericRewardsView> rewardsView;
    // A line under the row; after a failed claim it shows claimFailedText.
    Engine::Ref<Engine::Text> message;
    std::string claimFailedText = "Couldn't claim your rewards.\nPlease try again.";
    // Unset: taken from the service locator when the popup wakes.
    std::shared_ptr<IRewardsService> rewardsService;

    // ---- Run time.
    // A claim runs (or has succeeded and the reward is flying).
    bool claiming = false;
    // The last failed claim, until the next press.
    std::exception_ptr claimFailure;

    void Claim();

protected:
    void OnAwake() override;
    void HandlePopupOpen() override;
    // Only after a failed claim, and while no claim runs: rejects the promise with that failure.
    void ClosePopupRequested() override;

private:
    void Collect(const RewardItemList& granted);
    void ShowMessage(const std::string& text, bool closable);
    std::exception_ptr missingService_;
    std::string messageText_;
};

}  // namespace Tovu::Rewards
