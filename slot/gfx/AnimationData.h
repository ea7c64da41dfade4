#pragma once

#include <memory>
#include <string>

#include "engine/base/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Sprite.h"
#include "slot/gfx/ExplodeParams.h"

namespace Tovu::GFX {

// How a fly effect travels: a data asset shared by the effects (and bursts) that use it. Every field is set
// on the asset; a new one is all zero, unset and empty.
class AnimationData : public Engine::Object {
public:
    // Easing per axis when that axis has no ease set.
    Engine::AnimationCurve curveX;
    Engine::AnimationCurve curveY;
    // Seconds of the flight.
    float duration = 0;
    // Easing per axis; Unset: the axis's curve.
    Engine::Ease easeX = Engine::Ease::Unset;
    Engine::Ease easeY = Engine::Ease::Unset;
    // Also animate the scale, to endScaleValue (uniform) along scaleCurve.
    bool updateScale = false;
    Engine::AnimationCurve scaleCurve;
    float endScaleValue = 0;
    // Never use particle attractors, even when the effect has some.
    bool disableAttractorParams = false;
    ExplodeParams explodeParams;
    // The icon put on burst particles, and the sound played when a burst starts.
    std::shared_ptr<Engine::Sprite> sprite;
    std::string soundId;
};

}  // namespace Tovu::GFX
