/*
 * Passes the referenced object to the engine's end-of-frame destroy.
 */
#include "core/widgets/PerformDestroy.h"

#include "engine/scene/Destroy.h"

namespace Tovu::Core {

void PerformDestroy::DestroyTarget() {
    Engine::Destroy(target.Get());
}

}  // namespace Tovu::Core
