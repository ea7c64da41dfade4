/*
 * Plays shakes on the component's own transform by two paths that meet in ShakeExtensions. An
 * effect asset must first pass the isShaking guard, while a record goes straight through and
 * leaves that flag alone.
 */
#include "core/shake/ScreenShake.h"

#include "core/shake/ShakeExtensions.h"
#include "engine/base/Exception.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"

namespace Tovu::UI {

void ScreenShake::DoScreenShake(const std::string& shakeType) {
    if (shakeType == kAttack) {
        DoAttackShake();
    } else {
        DoMinorShake();
    }
}

void ScreenShake::DoMinorShake() {
    ApplyScreenShake(minor);
}

void ScreenShake::DoAttackShake() {
    ApplyScreenShake(attack);
}

void ScreenShake::ApplyScreenShake(const std::shared_ptr<ScreenShakeEffect>& effect) {
    if (isShaking) {
        return;
    }
    // This check comes before the flag is raised: thrown later, it would leave isShaking set with
    // no tween to clear it, and each later asset shake would be ignored.
    if (!effect) {
        throw Engine::NullReferenceError("The screen shake on '" + gameObject()->name() +
                                         "' has no such shake asset");
    }
    isShaking = true;
    // The callback tests a Ref instead of using a bare `this`, since the component may be gone
    // when the tween is killed.
    Engine::Ref<ScreenShake> self(this);
    ShakeExtensions::ShakePosition(transform(), effect->duration,
                                   Engine::Vec3(effect->amount, effect->amount, 0), effect->vibrato,
                                   effect->randomness)
        .OnKill([self] {
            if (self) {
                self->isShaking = false;
            }
        });
}

void ScreenShake::ApplyScreenShake(const ScreenShakeData& data) {
    ShakeExtensions::Shake(transform(), data);
}

}  // namespace Tovu::UI
