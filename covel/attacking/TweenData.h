#pragma once

#include "engine/data/Json.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace Tovu::Covel {

// How one move goes: over `animTime` seconds, shaped by `ease`, or by `curve` while `ease` is Unset.
struct TweenData {
    Engine::AnimationCurve curve;
    Engine::Ease ease = Engine::Ease::Unset;
    float animTime = 1.5f;

    // The curve is read by the owning asset's loader (an array of {time, value, inTangent, outTangent}); the
    // record maps the plain members.
    TOVU_JSON_RECORD(TweenData, (ease), (animTime))
};

}  // namespace Tovu::Covel
