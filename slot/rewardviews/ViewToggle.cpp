/*
 * Compares each look's position with the index, so no earlier choice has to be remembered.
 */
#include "slot/rewardviews/ViewToggle.h"

#include "core/logger/TovuLogger.h"
#include "engine/scene/GameObject.h"

namespace Tovu::UI {

void ViewToggle::ToggleTransformAtIndex(int index) {
    // Comes before the range check, which would log an error for any index here.
    if (toggleArray.empty()) {
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= toggleArray.size()) {
        Core::Logger::TovuLogger::Error(kOutOfBounds);
        return;
    }
    for (std::size_t i = 0; i < toggleArray.size(); ++i) {
        // An unset entry is skipped but keeps its position.
        if (Engine::Transform* look = toggleArray[i].Get()) {
            look->gameObject()->SetActive(i == static_cast<std::size_t>(index));
        }
    }
}

}  // namespace Tovu::UI
