#pragma once

#include "covel/loot/LootController.h"

namespace Tovu::Covel {

// The ordinary loot screen's controller: the loot screen as it is, under its own type so that a template can
// say which screen it is.
class LootControllerImpl : public LootController {};

}  // namespace Tovu::Covel
