#include "server/messages/SpinResponseData.h"

#include <algorithm>

#include "server/data/RewardTypes.h"
#include "server/messages/ReelSymbolTypes.h"

namespace Tovu::Slot::Response {

std::int64_t SpinResponseData::GetGoldAmount() const {
    std::int64_t total = 0;
    if (!claimedRewards) {
        return total;
    }
    for (const auto& claimed : *claimedRewards) {
        if (claimed.reward && claimed.reward->type == Rewards::RewardTypes::Gold) {
            total += claimed.reward->quantity;
        }
    }
    return total;
}

bool SpinResponseData::HasChallengeSymbols() const {
    if (!spinResult || !spinResult->reels) {
        return false;
    }
    const auto& reels = *spinResult->reels;
    return std::any_of(reels.begin(), reels.end(),
                       [](const std::string& symbol) { return symbol == ReelSymbolTypes::Challenge; });
}

}  // namespace Tovu::Slot::Response
