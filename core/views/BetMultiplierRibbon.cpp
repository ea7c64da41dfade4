/*
 * Plays the ribbon's animations as the bet multiplier changes, with active remembering whether it
 * is shown. From hidden, the values 1, 2, 5, 1 give nothing, inTrigger, changeTrigger and
 * outTrigger.
 */
#include "core/views/BetMultiplierRibbon.h"

#include "core/animation/AnimatorExtensions.h"

namespace Tovu::Core::UI {

void BetMultiplierRibbon::OnDataRefresh(int multiplierAmount) {
    if (multiplierAmount == 1) {
        if (active) {
            Engine::Animator& a = *animator;
            Animations::AnimatorExtensions::ResetTriggers(&a);
            a.SetTrigger(outTrigger);
        }
        active = false;
        return;
    }
    Engine::Animator& a = *animator;
    Animations::AnimatorExtensions::ResetTriggers(&a);
    a.SetTrigger(active ? changeTrigger : inTrigger);
    IntView::OnDataRefresh(multiplierAmount);
    active = true;
}

}  // namespace Tovu::Core::UI
