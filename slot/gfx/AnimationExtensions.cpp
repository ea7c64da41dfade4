/*
 * Runs one scale tween per axis over the same duration and lets the x tween alone settle the
 * promise.
 */
#include "slot/gfx/AnimationExtensions.h"

#include "engine/tween/TransformTweens.h"

namespace Tovu::GFX {

Engine::Promise<> AnimationExtensions::AnimateScaleXY(Engine::Transform* transform, float x, float y,
                                                      const AnimationData& animationData) {
    Engine::Promise<> done;
    SetEase(Engine::TransformTweens::ScaleX(transform, x, animationData.duration), animationData.easeX,
            animationData.curveX)
        .OnComplete([done] {
            // The captured copy shares its state with the returned promise; the check avoids
            // settling it twice.
            if (done.IsPending()) {
                done.Resolve();
            }
        });
    SetEase(Engine::TransformTweens::ScaleY(transform, y, animationData.duration), animationData.easeY,
            animationData.curveY);
    return done;
}

}  // namespace Tovu::GFX
