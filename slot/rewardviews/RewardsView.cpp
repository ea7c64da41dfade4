#include "slot/rewardviews/RewardsView.h"

#include "engine/scene/GameObject.h"
#include "slot/rewardviews/GenericRewardsView.h"

namespace Tovu::UI {

void RewardsView::SetRewards(const std::optional<Rewards::RewardItemList>& rewardItems) {
    if (!rewardItems) {
        gameObject()->SetActive(false);
        return;
    }
    if (auto* row = GetComponent<GenericRewardsView>()) {
        // The row resolves even when a fly-in fails, and it has no fly-ins here.
        row->Set(*rewardItems).Done();
    }
}

}  // namespace Tovu::UI
