#pragma once

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Covel {

// The attacker's pet beside the cannon of a super attack: it pushes the fire button.
class SuperAttackPet : public Engine::Behaviour {
public:
    static constexpr const char* PushButtonSound = "attacker_push_button";

    Engine::Ref<Engine::Animator> animator;
    // The trigger Fire sets on the animator.
    std::string triggerFire = "fire";
    // The local position on screens wider than 9:16, where the cannon sits further in.
    Engine::Vec3 wideRatioPositionOffset{9, 69, 0};
    // Null-safe: without it the pet is silent.
    std::shared_ptr<Audio::ISoundService> soundService;

    // Plays the push-button sound and sets `triggerFire`.
    void Fire();
    // Hides the pet's parent object (the pet itself when it has none).
    void Hide();

protected:
    void OnEnable() override;
};

}  // namespace Tovu::Covel
