#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Tovu::Covel {

// What the summary popup at the end of a loot raid shows.
struct LootPopupData {
    // "loot" or "superLoot".
    std::string lootType;
    // The gold before the reward's multiplier.
    std::int64_t baseQuantity = 0;
    // The gold won.
    std::int64_t quantity = 0;
    // The gold reward's multiplier.
    int multiplier = 1;
    bool isPerfectLoot = false;
    // The raided player's name, already shaped for right-to-left display.
    std::string lootieName;
    // The raided player's defence stopped the raid.
    bool isBlocked = false;
    bool allowBrag = true;

    LootPopupData() = default;
    LootPopupData(std::string lootType, std::int64_t baseQuantity, std::int64_t quantity, int multiplier,
                  bool isPerfectLoot, std::string lootieName, bool isBlocked, bool allowBrag)
        : lootType(std::move(lootType)),
          baseQuantity(baseQuantity),
          quantity(quantity),
          multiplier(multiplier),
          isPerfectLoot(isPerfectLoot),
          lootieName(std::move(lootieName)),
          isBlocked(isBlocked),
          allowBrag(allowBrag) {}
};

}  // namespace Tovu::Covel
