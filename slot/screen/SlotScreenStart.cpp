/*
 * Leaves the reels alone when no controller is linked, since the reference is tested first.
 */
#include "slot/screen/SlotScreenStart.h"

#include <optional>

#include "slot/controller/SlotController.h"

namespace Tovu::Slot {

void SlotScreenStart::Start() {
    if (controller) {
        controller->Init(std::nullopt);
    }
}

}  // namespace Tovu::Slot
