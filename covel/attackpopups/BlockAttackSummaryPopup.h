#pragma once

#include "covel/attackpopups/AttackSummaryPopup.h"

namespace Tovu::Covel {

// The summary of an attack that the target's shield blocked: the shared summary behaviour under its own type
// name, so that the popup table gives it its own template.
class BlockAttackSummaryPopup : public AttackSummaryPopup {};

}  // namespace Tovu::Covel
