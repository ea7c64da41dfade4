#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Tovu::Covel {

// What the summary popup at the end of an attack shows: whom the player attacked, the bet multiplier, the
// gold before and after it, whether the target's shield blocked the attack and whether bragging is offered.
struct AttackSummaryPopupData {
    // Already shaped for right-to-left display.
    std::string targetName;
    int multiBet = 1;
    // The gold before the multiplier.
    std::int64_t baseQuantity = 0;
    // The gold won.
    std::int64_t quantity = 0;
    bool isBlocked = false;
    bool allowBrag = false;

    AttackSummaryPopupData() = default;
    AttackSummaryPopupData(std::string targetName, int multiBet, std::int64_t baseQuantity,
                           std::int64_t quantity, bool isBlocked, bool allowBrag)
        : targetName(std::move(targetName)),
          multiBet(multiBet),
          baseQuantity(baseQuantity),
          quantity(quantity),
          isBlocked(isBlocked),
          allowBrag(allowBrag) {}
};

}  // namespace Tovu::Covel
