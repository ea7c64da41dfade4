#pragma once

#include "covel/lootpopups/LootSummaryPopup.h"

namespace Tovu::Covel {

// The summary popup of an ordinary raid: the shared behaviour under its own type name, so the popup table can
// give it its own template.
class RegularLootSummaryPopup : public LootSummaryPopup {};

}  // namespace Tovu::Covel
