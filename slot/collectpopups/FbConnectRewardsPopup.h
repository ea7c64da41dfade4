#pragma once

#include <vector>

#include "core/popups/IPopupService.h"
#include "engine/async/Promise.h"
#include "server/data/ClaimedReward.h"
#include "slot/collectpopups/TapToCollectData.h"

namespace Tovu::Rewards {

// The tap-to-collect data of the rewards a finished Facebook link granted: the reward of each claimed reward
// in order (entries without one left out), title "Connected", subtitle "Enjoy Your Rewards!", confetti, and
// the counters shown while the popup is open. No claim source: the rewards are granted already.
TapToCollectData FbConnectRewardsData(const std::vector<ClaimedReward>& claimedRewards);

// Shows those rewards in the tap-to-collect popup without the popup service's tint and settles as the popup
// does: resolved once the rewards have flown onto their counters. A link that granted nothing opens no
// popup (it would have nothing to collect) and resolves at once.
Engine::Promise<> ShowFbConnectRewardsPopup(Services::IPopupService& popups,
                                            const std::vector<ClaimedReward>& claimedRewards);

}  // namespace Tovu::Rewards
