#pragma once

#include "server/data/BuildingData.h"
#include "server/data/CovelData.h"

namespace Tovu::Covel {

// Whether a covel, or one of its buildings, has anything an attack can take away: only a building that has
// been built at least one level can be hit.
struct AttackExtensions {
    AttackExtensions() = delete;

    // Some building of the covel has progress above 0.
    static bool CanAttack(const User::CovelData& covel);
    static bool CanAttack(const Data::BuildingData& building) { return building.progress > 0; }
};

}  // namespace Tovu::Covel
