#pragma once

#include "covel/lootpopups/LootSummaryPopup.h"

namespace Tovu::Covel {

// The summary popup of a perfect raid: the shared behaviour under its own type name, so the popup table can
// give it its own template.
class PerfectLootSummaryPopup : public LootSummaryPopup {};

}  // namespace Tovu::Covel
