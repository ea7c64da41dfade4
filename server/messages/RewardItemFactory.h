#pragma once

#include <memory>
#include <string>

#include "server/data/RewardItem.h"

namespace Tovu::Rewards {

// The reward classes by reward type.
class RewardItemFactory {
public:
    RewardItemFactory() = delete;

    // A new, empty reward of the class that holds `type` (exact match): CardRewardItem for "card",
    // TokenRewardItem for "token", PackRewardItem for "cardPack", RewardItem for the other kinds of
    // RewardTypes. Any other text logs the error "Item type <type> is not supported for RewardItem" and gives
    // null.
    static std::shared_ptr<RewardItem> CreateInstance(const std::string& type);
};

}  // namespace Tovu::Rewards
