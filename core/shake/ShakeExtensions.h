#pragma once

#include <optional>

#include "core/shake/ScreenShakeData.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace Tovu::UI {

// Shakes any transform the way the screen shakes.
class ShakeExtensions {
public:
    ShakeExtensions() = delete;

    // A shake of the local position of `target` by data.vector x data.amount, over the record's duration with
    // its vibrato and randomness, snapped to whole units and fading out towards the end; without a record,
    // the record's defaults (20 on x and y over 0.7 s). Several shakes of one transform may overlap. A null
    // target throws ArgumentNullException.
    static Engine::Tween Shake(Engine::Transform* target,
                               const std::optional<ScreenShakeData>& data = std::nullopt);
    // The position shake both the records and the effect assets play.
    static Engine::Tween ShakePosition(Engine::Transform* target, float duration, Engine::Vec3 strength,
                                       int vibrato, int randomness);
};

}  // namespace Tovu::UI
