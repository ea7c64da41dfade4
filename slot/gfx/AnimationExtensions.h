#pragma once

#include "engine/async/Promise.h"
#include "engine/scene/Transform.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "slot/gfx/AnimationData.h"

namespace Tovu::GFX {

// Tween helpers of the fly effects.
class AnimationExtensions {
public:
    AnimationExtensions() = delete;

    // The ease when it is set, otherwise the curve, applied to the tween (or sequence); returns the tween.
    template <class T>
    static T SetEase(T tween, Engine::Ease ease, const Engine::AnimationCurve& curve) {
        if (ease != Engine::Ease::Unset) {
            tween.SetEase(ease);
        } else {
            tween.SetEase(curve);
        }
        return tween;
    }

    // Scales x and y of `transform` to the given values over the data's duration, each with its axis's ease
    // or curve. Resolves when the x scale completes (never when it is killed first, as with its object).
    static Engine::Promise<> AnimateScaleXY(Engine::Transform* transform, float x, float y,
                                            const AnimationData& animationData);
};

}  // namespace Tovu::GFX
