/*
 * Triggers the break animation on a hit; the shield object itself stays.
 */
#include "covel/attacking/AttackShield.h"

namespace Tovu::Covel {

void AttackShield::Hit() {
    if (animator) {
        animator->SetTrigger(BreakTrigger);
    }
}

}  // namespace Tovu::Covel
