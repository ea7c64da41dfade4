#pragma once

#include <cstdint>
#include <vector>

#include "engine/tween/AnimationCurve.h"

namespace Tovu::GFX {

// How a collect burst scatters its particles before they fly: a plain record held by each AnimationData.
struct ExplodeParams {
    // Particles per look (index 0, 1, 2); amount[0] (at least 1) is also the number of waves.
    std::vector<std::int32_t> amount;
    // Bounds of the scatter offset per axis, in canvas units (the upper one excluded).
    std::int32_t minRadius = -200;
    std::int32_t maxRadius = 200;
    // Seconds between two waves, and of the scatter move.
    float createDelay = 0.01f;
    float explodeTime = 0.3f;
    // Shortest and longest wait, in real seconds, from creation to the start of the flight.
    float moveMinDelay = 0.31f;
    float moveMaxDelay = 0.32f;
    // Random particle scale, and random z rotation in degrees (the upper one excluded).
    float minScale = 0.7f;
    float maxScale = 1.3f;
    std::int32_t minRotation = -30;
    std::int32_t maxRotation = 30;
    // Easing of the scatter move.
    Engine::AnimationCurve explodeCurve;
};

}  // namespace Tovu::GFX
