#pragma once

#include <memory>
#include <string>

#include "core/shake/ScreenShakeData.h"
#include "core/shake/ScreenShakeEffect.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace Tovu::UI {

// Shakes its own object: with one of its two effect assets (one at a time: a shake asked for while one of
// them runs is ignored), or with a record that arrives on the screen-shake channel (those may overlap, and
// neither waits for nor blocks the asset shakes). Its handlers are bound in the scene: DoScreenShake to the
// text channel the flow raises, ApplyScreenShake(data) to a GameEventShakeListener's response.
class ScreenShake : public Engine::Behaviour {
public:
    static constexpr const char* kAttack = "attack";

    std::shared_ptr<ScreenShakeEffect> minor;
    std::shared_ptr<ScreenShakeEffect> attack;
    // An asset shake runs.
    bool isShaking = false;

    // "attack" shakes with `attack`; anything else ("minor", "") with `minor`.
    void DoScreenShake(const std::string& shakeType);
    void DoMinorShake();
    void DoAttackShake();
    // By (amount, amount, 0) over the effect's duration, with its vibrato and randomness, snapped and fading
    // out; ignored while an asset shake runs. A missing asset is a scene error (NullReferenceError).
    void ApplyScreenShake(const std::shared_ptr<ScreenShakeEffect>& effect);
    // ShakeExtensions::Shake of this object with the record.
    void ApplyScreenShake(const ScreenShakeData& data);
};

}  // namespace Tovu::UI
