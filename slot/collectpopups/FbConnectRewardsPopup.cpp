/*
 * Turns the rewards of a finished link into tap-to-collect data and opens the shared popup on it,
 * so no popup class of its own is needed.
 */
#include "slot/collectpopups/FbConnectRewardsPopup.h"

#include "slot/collectpopups/TapToCollectPopup.h"

namespace Tovu::Rewards {

TapToCollectData FbConnectRewardsData(const std::vector<ClaimedReward>& claimedRewards) {
    TapToCollectData data;
    data.title = "Connected";
    data.subtitle = "Enjoy Your Rewards!";
    data.showCollectTargets = true;
    data.showConfetti = true;
    for (const ClaimedReward& claimed : claimedRewards) {
        if (claimed.reward != nullptr) {
            data.rewardItems.push_back(claimed.reward);
        }
    }
    return data;
}

Engine::Promise<> ShowFbConnectRewardsPopup(Services::IPopupService& popups,
                                            const std::vector<ClaimedReward>& claimedRewards) {
    TapToCollectData data = FbConnectRewardsData(claimedRewards);
    // Tested after the filtering, so a list whose entries all lack a reward opens no popup either.
    if (data.rewardItems.empty()) {
        return Engine::Promise<>::Resolved();
    }
    return popups.CreateAndShowPopup<TapToCollectPopup, TapToCollectData>(data, false);
}

}  // namespace Tovu::Rewards
