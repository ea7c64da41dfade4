#pragma once

#include "engine/base/Math.h"

namespace Tovu::UI {

// One screen shake as the screen-shake channel carries it: the per-axis strength `vector` scaled by
// `amount`, over `duration` seconds, with `vibrato` swings per second and `randomness` degrees of how far
// each swing may turn from straight back.
struct ScreenShakeData {
    float amount = 20;
    float duration = 0.7f;
    int vibrato = 5;
    int randomness = 5;
    Engine::Vec3 vector{1, 1, 0};

    // The strength of the shake on each axis: vector x amount.
    Engine::Vec3 Strength() const { return vector * amount; }
};

}  // namespace Tovu::UI
