#pragma once

#include "engine/async/Promise.h"
#include "slot/gfx/AnimatedView.h"

namespace Tovu::GFX {

// An effect whose flight is its own life: the promise resolves when its object is destroyed.
class SelfDestroyAnimatedView : public AnimatedView {
public:
    Engine::Promise<> lifecyclePromise;

    // A new pending promise, whatever the target.
    Engine::Promise<> ExecuteAnimation(Engine::RectTransform* target, bool destroyOnComplete) override;

protected:
    void OnDestroy() override;
};

}  // namespace Tovu::GFX
