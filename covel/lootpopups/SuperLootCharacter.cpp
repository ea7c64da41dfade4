/*
 * Starts the character's coin-pulling animation and takes the character off the screen.
 */
#include "covel/lootpopups/SuperLootCharacter.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tovu::Covel {

void SuperLootCharacter::PullCoins() {
    if (Engine::Animator* pet = animator.Get()) {
        pet->SetTrigger(triggerPullCoins);
    }
}

void SuperLootCharacter::Hide() {
    // Switching off the parent also hides everything else beneath it; without a parent only this
    // object goes.
    Engine::Transform* parent = transform()->parent();
    (parent != nullptr ? parent->gameObject() : gameObject())->SetActive(false);
}

}  // namespace Tovu::Covel
