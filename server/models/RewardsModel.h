#pragma once

#include "core/variables/VarType.h"
#include "server/data/RewardItem.h"

namespace Tovu::Rewards {

// The reward list of the card-sell, pack-unpack and in-game-currency purchase replies.
class RewardsModel : public Core::VarType<RewardItemList> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::Rewards
