/*
 * Looks through a covel's buildings until one has progress above 0; an empty list gives false.
 */
#include "covel/attack/AttackExtensions.h"

#include <algorithm>

namespace Tovu::Covel {

bool AttackExtensions::CanAttack(const User::CovelData& covel) {
    return std::any_of(covel.buildingsState.begin(), covel.buildingsState.end(),
                       [](const Data::BuildingData& building) { return CanAttack(building); });
}

}  // namespace Tovu::Covel
