/*
 * Builds granted rewards in memory without parsing a reply; the two-reward method calls the single
 * one for gold and then for spins.
 */
#include "server/data/ClaimedReward.h"

#include "server/data/RewardTypes.h"

namespace Tovu::Rewards {

std::vector<ClaimedReward> ClaimedReward::CreateMockRewards(std::int64_t goldAmount,
                                                            std::int64_t spinsAmount) {
    return {CreateMockReward(RewardTypes::Gold, goldAmount),
            CreateMockReward(RewardTypes::Spins, spinsAmount)};
}

ClaimedReward ClaimedReward::CreateMockReward(const std::string& rewardType, std::int64_t amount) {
    // Each call allocates its own item, so changing one mock reward does not affect the other.
    auto item = std::make_shared<RewardItem>();
    item->type = rewardType;
    // Base and final quantity agree because the multiplier is 1.
    item->baseQuantity = amount;
    item->quantity = amount;
    item->multiplier = 1;
    ClaimedReward claimed;
    claimed.reward = std::move(item);
    return claimed;
}

}  // namespace Tovu::Rewards
