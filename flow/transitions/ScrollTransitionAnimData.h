#pragma once

#include "engine/base/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Tovu::UI {

// How the scroll between the slot screen and the build screen moves: a data asset. No defaults: every value
// comes from the asset (a new one is all unset, empty and zero).
class ScrollTransitionAnimData : public Engine::Object {
public:
    // Unset: the curve decides.
    Engine::Ease ease = Engine::Ease::Unset;
    // Used when no ease is set; empty: the tween keeps its default ease.
    Engine::AnimationCurve animationCurve;
    float ScrollAnimationDuration = 0;

    // Gives the tween `ease` when one is set, else `animationCurve` when it has keys; otherwise the tween
    // keeps the tweening library's default.
    void SetAnimationEase(Engine::Tween& tween) const;
};

}  // namespace Tovu::UI
