/*
 * Reduces both kinds of shake to one TransformTweens call with snapping and fade-out switched on.
 * A record is first unpacked into plain values, with the default amount 20 and vector (1, 1, 0)
 * giving a strength of (20, 20, 0).
 */
#include "core/shake/ShakeExtensions.h"

#include "engine/tween/TransformTweens.h"

namespace Tovu::UI {

Engine::Tween ShakeExtensions::Shake(Engine::Transform* target, const std::optional<ScreenShakeData>& data) {
    const ScreenShakeData shake = data.value_or(ScreenShakeData{});
    return ShakePosition(target, shake.duration, shake.Strength(), shake.vibrato, shake.randomness);
}

Engine::Tween ShakeExtensions::ShakePosition(Engine::Transform* target, float duration, Engine::Vec3 strength,
                                             int vibrato, int randomness) {
    return Engine::TransformTweens::ShakePosition(target, duration, strength, vibrato,
                                                  static_cast<float>(randomness), /*snapping=*/true,
                                                  /*fadeOut=*/true);
}

}  // namespace Tovu::UI
