/*
 * Goes through the listed handles once in Start and activates the objects that still exist.
 */
#include "core/ui/GamePanelEnabler.h"

#include "engine/scene/GameObject.h"

namespace Tovu::UI {

void GamePanelEnabler::Start() {
    for (const auto& object : objectsToEnable) {
        if (Engine::Transform* t = object.Get()) {
            t->gameObject()->SetActive(true);
        }
    }
}

}  // namespace Tovu::UI
