#pragma once

#include "covel/lootpopups/LootSummaryPopup.h"

namespace Tovu::Covel {

// The summary popup of a super raid: the shared behaviour under its own type name, so the popup table can
// give it its own template.
class SuperLootSummaryPopup : public LootSummaryPopup {};

}  // namespace Tovu::Covel
