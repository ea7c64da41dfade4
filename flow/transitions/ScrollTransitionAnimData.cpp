/*
 * Chooses a tween's ease by precedence: a set ease hides the curve, and with neither the tween
 * stays untouched.
 */
#include "flow/transitions/ScrollTransitionAnimData.h"

namespace Tovu::UI {

void ScrollTransitionAnimData::SetAnimationEase(Engine::Tween& tween) const {
    if (ease != Engine::Ease::Unset) {
        tween.SetEase(ease);
    } else if (!animationCurve.empty()) {
        tween.SetEase(animationCurve);
    }
}

}  // namespace Tovu::UI
