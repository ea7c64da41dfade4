#pragma once

#include "covel/attackpopups/AttackSummaryPopup.h"

namespace Tovu::Covel {

// The summary of an attack that hit the target's buildings: the shared summary behaviour under its own type
// name, so that the popup table gives it its own template.
class RegularAttackSummaryPopup : public AttackSummaryPopup {};

}  // namespace Tovu::Covel
