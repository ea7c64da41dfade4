#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/tween/AnimationCurve.h"

namespace Tovu::GFX {

// How particle attractors pull: a data asset. The pull starts `delay` seconds after activation and rises to
// `endSpeed` along `curve` until `ttl` seconds; an effect that uses attractors finishes `ttl` real seconds
// after it started. With the defaults: the pull starts after 1 s, is full after 3 s, and the effect ends
// then.
class AttractorParams : public Engine::Object {
public:
    static constexpr std::int32_t kDefaultEndSpeed = 5;
    static constexpr float kDefaultDelay = 1;
    static constexpr float kDefaultTtl = 3;

    Engine::AnimationCurve curve;
    std::int32_t endSpeed = kDefaultEndSpeed;
    float delay = kDefaultDelay;
    float ttl = kDefaultTtl;
};

}  // namespace Tovu::GFX
