/*
 * Asks the engine, on waking, to keep the object across loads.
 */
#include "core/widgets/KeepAcrossScenes.h"

#include "engine/scene/Destroy.h"

namespace Tovu::Core::Utils {

void KeepAcrossScenes::Awake() {
    Engine::DontDestroyOnLoad(gameObject());
}

}  // namespace Tovu::Core::Utils
