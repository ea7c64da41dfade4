#pragma once

#include "covel/attackpopups/AttackSummaryPopup.h"

namespace Tovu::Covel {

// The summary of a super attack: the shared summary behaviour under its own type name, so that the popup
// table gives it its own template.
class SuperAttackSummaryPopup : public AttackSummaryPopup {};

}  // namespace Tovu::Covel
