#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/scene/Transform.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/RewardItem.h"

namespace Tovu::Rewards {

// Lookups in the reward and claimable-reward arrays of the replies and models (keys compare exactly), and the
// move of screen elements onto the rewards layer.
class RewardExtensions {
public:
    RewardExtensions() = delete;

    // The first item whose type is `rewardType`, as a T; null when none has that type or the first that
    // has it is not a T.
    template <class T>
    static std::shared_ptr<T> GetRewardItemByType(const RewardItemList& rewards,
                                                  const std::string& rewardType) {
        for (const auto& item : rewards) {
            if (item && item->type == rewardType) {
                return std::dynamic_pointer_cast<T>(item);
            }
        }
        return nullptr;
    }

    // Every item whose type is one of `rewardTypes`, in array order, each as a T. An item of one of those
    // types that is not a T fails with InvalidCastException.
    template <class T>
    static std::vector<std::shared_ptr<T>> GetRewardItemsByType(const RewardItemList& rewards,
                                                                const std::vector<std::string>& rewardTypes) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& item : rewards) {
            if (!item || std::find(rewardTypes.begin(), rewardTypes.end(), item->type) == rewardTypes.end()) {
                continue;
            }
            auto typed = std::dynamic_pointer_cast<T>(item);
            if (!typed) {
                throw Engine::InvalidCastException("The reward of type " + item->type +
                                                   " is not of the class asked for");
            }
            out.push_back(std::move(typed));
        }
        return out;
    }

    // Moves a screen element onto the rewards layer of the registered rewards service (its TopBar), keeping
    // where it is on the screen, and back (UI::RewardLayerMove: the first remembered parent and layer stay).
    // Nothing without a rewards service or a rewards top bar.
    static void HighlightReward(Engine::Transform* transform);
    static void RestoreReward(Engine::Transform* transform);

    // The first entry of that claim source; none when there is none.
    static std::optional<ClaimableRewards> GetClaimableRewardBySource(
        const std::vector<ClaimableRewards>& rewards, const std::string& source);
    // Every entry whose source is one of `sources`, in array order.
    static std::vector<ClaimableRewards> GetClaimableRewardsBySource(
        const std::vector<ClaimableRewards>& rewards, const std::vector<std::string>& sources);
};

}  // namespace Tovu::Rewards
