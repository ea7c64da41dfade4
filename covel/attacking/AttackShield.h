#pragma once

#include "engine/anim/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Covel {

// The bubble over a building that stops the first bomb of an attack.
class AttackShield : public Engine::Behaviour {
public:
    static constexpr const char* BreakTrigger = "break";

    Engine::Ref<Engine::Animator> animator;

    // The bomb lands on the shield: it breaks. Nothing without an animator.
    void Hit();
};

}  // namespace Tovu::Covel
