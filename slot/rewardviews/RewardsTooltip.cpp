/*
 * Fills the row before the bubble opens; a reference that is empty or dead just skips its half.
 */
#include "slot/rewardviews/RewardsTooltip.h"

namespace Tovu::UI {

void RewardsTooltip::Show(const Rewards::RewardItemList& rewards) {
    if (GenericRewardsView* row = rewardsView.Get()) {
        row->Set(rewards).Done();
    }
    if (InfoBubble* bubble = infoBubble.Get()) {
        bubble->Show().Done();
    }
}

}  // namespace Tovu::UI
