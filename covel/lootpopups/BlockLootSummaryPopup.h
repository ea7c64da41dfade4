#pragma once

#include "covel/lootpopups/LootSummaryPopup.h"

namespace Tovu::Covel {

// The summary popup of a raid the target's defence stopped: the shared behaviour under its own type name, so
// the popup table can give it its own template.
class BlockLootSummaryPopup : public LootSummaryPopup {};

}  // namespace Tovu::Covel
