/*
 * Plays a pet's button press through a sound and an animator trigger, each skipped when its
 * reference is unset, and moves the pet on enable while UIScaleRatioFix is active.
 */
#include "covel/attacking/SuperAttackPet.h"

#include "core/widgets/UIScaleRatioFix.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tovu::Covel {

void SuperAttackPet::Fire() {
    if (soundService) {
        soundService->Play(PushButtonSound, 1, 1, false, 0);
    }
    if (animator) {
        animator->SetTrigger(triggerFire);
    }
}

void SuperAttackPet::Hide() {
    // Siblings under the same parent are hidden too.
    Engine::Transform* parent = transform()->parent();
    (parent != nullptr ? parent->gameObject() : gameObject())->SetActive(false);
}

void SuperAttackPet::OnEnable() {
    if (Core::UI::UIScaleRatioFix::IsActive()) {
        transform()->set_localPosition(wideRatioPositionOffset);
    }
}

}  // namespace Tovu::Covel
