/*
 * Implements the parts of RewardExtensions that are not templates: moving elements to the rewards
 * layer and back, and finding claimable entries by source. The lookups return copies, so results
 * stay valid after the searched vector is gone.
 */
#include "slot/rewards/RewardExtensions.h"

#include <iterator>

#include "core/services/ServiceLocator.h"
#include "core/ui/RewardLayerMove.h"
#include "slot/interfaces/IRewardsService.h"
#include "slot/rewards/RewardsTopBar.h"

namespace Tovu::Rewards {

namespace {

// Looked up afresh on each call and never cached, so a service or bar that appears later is picked
// up; null when either is missing.
Engine::Transform* RewardsLayer() {
    const auto rewards = Services::ServiceLocator::TryGetS<IRewardsService>();
    RewardsTopBar* bar = rewards ? rewards->TopBar() : nullptr;
    return bar != nullptr ? bar->transform() : nullptr;
}

}  // namespace

void RewardExtensions::HighlightReward(Engine::Transform* transform) {
    if (transform != nullptr) {
        UI::RewardLayerMove::Lift(transform, RewardsLayer());
    }
}

void RewardExtensions::RestoreReward(Engine::Transform* transform) {
    UI::RewardLayerMove::PutBack(transform);
}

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
    // The order follows rewards, not sources, and a source listed twice does not duplicate an
    // entry.
    std::copy_if(rewards.begin(), rewards.end(), std::back_inserter(out), [&](const ClaimableRewards& entry) {
        return std::find(sources.begin(), sources.end(), entry.source) != sources.end();
    });
    return out;
}

}  // namespace Tovu::Rewards
