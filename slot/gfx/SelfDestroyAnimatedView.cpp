/*
 * Hands out a fresh pending promise as the flight and leaves its settling to OnDestroy.
 */
#include "slot/gfx/SelfDestroyAnimatedView.h"

namespace Tovu::GFX {

Engine::Promise<> SelfDestroyAnimatedView::ExecuteAnimation(Engine::RectTransform* /*target*/,
                                                            bool /*destroyOnComplete*/) {
    lifecyclePromise = Engine::Promise<>();
    return lifecyclePromise;
}

void SelfDestroyAnimatedView::OnDestroy() {
    // Skips a promise already settled through the public field.
    if (lifecyclePromise.IsPending()) {
        lifecyclePromise.Resolve();
    }
}

}  // namespace Tovu::GFX
