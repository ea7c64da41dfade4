#pragma once

#include <string>
#include <vector>
#include "core/variables/VarType.h"
#include "server/data/ClaimableRewards.h"

namespace Tovu::Rewards {

// The rewards waiting for a claim.
class ClaimableRewardsListModel : public Core::VarType<std::vector<ClaimableRewards>> {
public:
    using VarType::VarType;

    // The first entry of that source, or null.
    const ClaimableRewards* GetBySource(const std::string& source) const;
    std::vector<ClaimableRewards> GetAllBySource(const std::string& source) const;
};

}  // namespace Tovu::Rewards
