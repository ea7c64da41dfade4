#pragma once

#include <string>

#include "covel/attacking/AttackBlockType.h"
#include "covel/views/BuildItemView.h"
#include "engine/base/Ref.h"
#include "server/data/BuildingData.h"

namespace Tovu::Covel {

// The server's outcome of one attack, as the attacking layout plays it against one building view.
struct AttackLayoutData {
    // The building view that is attacked.
    Engine::Ref<BuildItemView> targetItem;
    // Something (a shield or the super defender) stops the attack.
    bool isBlocked = false;
    // AttackBlockType::BlockTypeShield or AttackBlockType::BlockTypeSuperDefense.
    std::string blockType;
    // Three bombs instead of one.
    bool isSuperAttack = false;
    // The building state to show after a hit; the layout lowers its progress as the bombs land.
    Data::BuildingData targetBuildingData;

    bool IsSuperDefence() const { return isBlocked && blockType == AttackBlockType::BlockTypeSuperDefense; }
};

}  // namespace Tovu::Covel
