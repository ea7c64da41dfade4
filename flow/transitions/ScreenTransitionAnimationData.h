#pragma once

#include "engine/base/Object.h"
#include "engine/tween/AnimationCurve.h"

namespace Tovu::Transitions {

// The timing of the screenshot slide panel (SuperTransitionController): a data asset. The panel's anchor
// maximum height goes from panelInitAnchorY to panelTargetAnchorY, holds, and goes on to panelExitAnchorY.
class ScreenTransitionAnimationData : public Engine::Object {
public:
    float durationAnimIn = 0.3f;
    float durationAnimHold = 3;
    float durationAnimOut = 0.3f;
    float panelInitAnchorY = 1.1f;
    float panelTargetAnchorY = 0.4f;
    float panelExitAnchorY = -0.3f;
    // Eases of the move in and the move out; empty: the tween's default ease.
    Engine::AnimationCurve animInCurve;
    Engine::AnimationCurve animOutCurve;
};

}  // namespace Tovu::Transitions
