/*
 * Shows and hides the ribbon's object; showing also fires the animator trigger, so the entrance
 * plays again.
 */
#include "slot/betmultiplier/AllWinsRibbon.h"

#include "engine/scene/GameObject.h"

namespace Tovu::Slot {

void AllWinsRibbon::Activate() {
    gameObject()->SetActive(true);
    if (animator) {
        animator->SetTrigger(trigger);
    }
}

void AllWinsRibbon::Deactivate() {
    gameObject()->SetActive(false);
}

}  // namespace Tovu::Slot
