/*
 * Moves the defender into super mode as soon as the model says so, otherwise lets it anticipate a
 * fill.
 */
#include "covel/pets/DefenderPetView.h"

namespace Tovu::Covel {

bool DefenderPetView::OnProgressAnimationComplete() {
    if (progressModel && progressModel->IsSuper()) {
        SetSuperMode(PetProgressView::kBubbleStart);
    } else if (ShouldAnticipate()) {
        SetCharacterState(PetAnimationController::State::Anticipate);
    }
    return false;
}

}  // namespace Tovu::Covel
