#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/popups/PromisePopup.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "slot/collectpopups/TapToCollectData.h"
#include "slot/interfaces/IRewardsService.h"
#include "slot/interfaces/ISoundService.h"
#include "slot/rewardviews/GenericRewardsView.h"

namespace Tovu::Rewards {

// Rewards the player takes with one tap anywhere on the popup. The popup shows a title, optional subtitle
// and ribbon, confetti and a reward row. A tap claims the rewards from the server when they still wait under
// a claim token (rewards already granted skip the claim), then closes the popup and flies the rewards onto
// their counters; the promise resolves once they have landed. Opened through the popup service with
// `CreateAndShowPopup<TapToCollectPopup, TapToCollectData>(data, false)` (no service tint).
//
// One tap is handled at a time: taps during a claim are ignored, so a claim is sent once. A failed claim is
// logged, the hint gives way to `claimFailedText` and the close button shows: the next tap claims again, and
// the close button or the back key leave the popup, rejecting its promise with the claim's failure so the
// opener goes on. Until a claim has failed the close request leaves the popup open: it is left by collecting.
// With nothing to show, the promise is rejected at once (kNoRewards). Main thread only.
class TapToCollectPopup : public Core::PromisePopup<TapToCollectData> {
public:
    static constexpr const char* kNoRewards =
        "Error in claim popup, no rewardItems received from claim token";
    static constexpr const char* kConfettiSound = "reward_layer_confetti";

    // ---- Set by the template builder.
    Engine::Ref<UI::GenericRewardsView> rewardsLayer;
    // The title and its back copy (the same text).
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> titleBack;
    Engine::Ref<Engine::Text> subtitle;
    // The popup's own background tint, hidden as the rewards fly.
    Engine::Ref<Engine::GameObject> tint;
    std::vector<Engine::Ref<Engine::GameObject>> confetti;
    // Where the ribbon is made, from the template at subtitleRibbonPath.
    Engine::Ref<Engine::Transform> subtitleRibbonRoot;
    std::string subtitleRibbonPath = "covelRibbon";
    // The full-popup tap area.
    Engine::Ref<Engine::Button> touchArea;
    // The "TAP TO COLLECT" hint; after a failed claim it shows claimFailedText.
    Engine::Ref<Engine::Text> hint;
    std::string claimFailedText = "Couldn't collect\nTap to try again";
    // Unset: taken from the service locator when the popup wakes.
    std::shared_ptr<IRewardsService> rewardsService;
    // Unset: the registered one when the popup wakes; without one no sound plays.
    std::shared_ptr<Audio::ISoundService> soundService;

    // ---- Run time.
    TapToCollectData data;
    // A tap is being handled: set by a tap, cleared only by a failed claim.
    bool collecting = false;
    // The last failed claim, until the next tap.
    std::exception_ptr claimFailure;

    // What a tap of the touch area does.
    void Tap();

protected:
    void OnAwake() override;
    void HandlePopupData(const TapToCollectData& popupData) override;
    // Only after a failed claim, and while no claim runs: rejects the promise with that failure.
    void ClosePopupRequested() override;

private:
    void Claim(const std::string& token);
    void ClaimFailed(const std::exception_ptr& failure);
    void Collect();
    void ShowHint();
    void ShowClaimFailure();
    std::exception_ptr missingService_;
    std::string hintText_;
};

}  // namespace Tovu::Rewards
