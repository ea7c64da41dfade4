#pragma once

// Shared pieces of the shared records' tests (included only by *_test.cpp files).

#include <cstdint>

#include "server/data/BuildingData.h"

namespace Tovu::Data::Testing {

// A building with an upgrade cost of 1000 and a repair cost of 400.
inline BuildingData Building(std::int32_t progress, std::int32_t maxProgress, bool damaged) {
    BuildingData b;
    b.progress = progress;
    b.maxProgress = maxProgress;
    b.isDamaged = damaged;
    b.upgradeCost = 1000;
    b.fixCost = 400;
    return b;
}

}  // namespace Tovu::Data::Testing
