#pragma once

#include <string>
#include <vector>
#include "core/variables/VarType.h"
#include "server/data/ClaimedReward.h"

namespace Tovu::Rewards {

// The rewards granted by the last reply that carried them.
class ClaimedRewardsModel : public Core::VarType<std::vector<ClaimedReward>> {
public:
    using VarType::VarType;

    std::vector<ClaimedReward> GetBySource(const std::string& source) const;
};

}  // namespace Tovu::Rewards
