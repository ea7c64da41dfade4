#include "slot/rewards/RewardExtensions.h"

#include <iterator>

namespace Tovu::Rewards {

std::optional<ClaimableRewards> RewardExtensions::GetClaimableRewardBySource(
    const std::vector<ClaimableRewards>& rewards, const std::string& source) {
    for (const ClaimableRewards& entry : rewards) {
        if (entry.source == source) {
            return entry;
        }
    }
    return std::nullopt;
}

std::vector<ClaimableRewards> RewardExtensions::GetClaimableRewardsBySource(
    const std::vector<ClaimableRewards>& rewards, const std::vector<std::string>& sources) {
    std::vector<ClaimableRewards> out;
    std::copy_if(rewards.begin(), rewards.end(), std::back_inserter(out), [&](const ClaimableRewards& entry) {
        return std::find(sources.begin(), sources.end(), entry.source) != sources.end();
    });
    return out;
}

}  // namespace Tovu::Rewards
