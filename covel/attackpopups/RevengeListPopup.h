#pragma once

#include "covel/attackpopups/AttackListPopup.h"

namespace Tovu::Covel {

// The list of players who attacked the player, to strike back: the target list's behaviour under its own
// type name, so that the popup table gives it its own template.
class RevengeListPopup : public AttackListPopup {};

}  // namespace Tovu::Covel
