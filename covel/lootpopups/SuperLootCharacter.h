#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Covel {

// The looter pet of the super loot screen, which pulls the coins out of the raided covel.
class SuperLootCharacter : public Engine::Behaviour {
public:
    static constexpr const char* kPullCoinsTrigger = "pull_coins";

    // ---- Set by the template builder.
    Engine::Ref<Engine::Animator> animator;
    std::string triggerPullCoins = kPullCoinsTrigger;

    // Sets triggerPullCoins on the animator (nothing without one).
    void PullCoins();
    // Hides the character's parent object (its own object when it has no parent).
    void Hide();
};

}  // namespace Tovu::Covel
