/*
 * Reads the tutorial switch and state afresh at each enabling and remembers nothing, so an
 * activation skipped once can happen at the next enabling.
 */
#include "flow/slot/SlotContainer.h"

#include "services/ftue/FtueManager.h"

namespace Tovu::Slot {

void SlotContainer::OnEnable() {
    const bool tutorialRuns =
        ftueEnabled && ftueEnabled->value && Ftue::FtueManager::FtueState() == Ftue::FtueStates::Started;
    if (tutorialRuns) {
        return;
    }
    if (Engine::Behaviour* controller = slotController.Get()) {
        controller->gameObject()->SetActive(true);
    }
}

}  // namespace Tovu::Slot
