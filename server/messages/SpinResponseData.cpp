/*
 * Answers questions about a parsed spin reply: how much gold it granted, whether a reel shows the
 * challenge symbol, and why it could not be played. The methods only read, and each tests an
 * optional block before looking inside, so a reply with nothing set gives 0, false and "no spin
 * result".
 */
#include "server/messages/SpinResponseData.h"

#include <algorithm>

#include "server/data/RewardTypes.h"
#include "server/messages/ReelSymbolTypes.h"
#include "server/messages/SpinResultType.h"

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

std::string SpinResponseData::ValidationError() const {
    if (!spinResult) {
        return "no spin result";
    }
    // This comes before the type checks, so an "attack" with two reels and no action record is
    // reported for its reels.
    if (!spinResult->IsValid()) {
        return "the spin result does not hold three reels";
    }
    const std::string& type = spinResult->type;
    const bool pays = type == SpinResultType::Gold || type == SpinResultType::BigGold ||
                      type == SpinResultType::Spins || type == SpinResultType::Defense;
    // Absent and empty lists are refused alike. Only presence counts: a "gold" result whose sole
    // reward is spins passes.
    if (pays && (!claimedRewards || claimedRewards->empty())) {
        return "a \"" + type + "\" result without a claimed reward";
    }
    if ((type == SpinResultType::Attack || type == SpinResultType::Loot) && !actionData) {
        return "an \"" + type + "\" result without its action record";
    }
    return {};
}

}  // namespace Tovu::Slot::Response
