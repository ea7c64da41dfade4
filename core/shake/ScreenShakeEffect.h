#pragma once

#include "core/shake/ScreenShakeData.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace Tovu::UI {

// A shake a scene sets up once and plays by reference (the minor and the attack shake of ScreenShake). Played
// by ScreenShake, it shakes by `amount` on x and y; `vector` counts only for the record in `data`, which is
// what the attack screen raises on the screen-shake channel.
class ScreenShakeEffect : public Engine::Object {
public:
    float amount = 50;
    float duration = 2;
    int vibrato = 5;
    int randomness = 10;
    Engine::Vec3 vector{};
    ScreenShakeData data;

    // The authoring check: `data` becomes a new record of the five values above.
    void OnValidate();
};

}  // namespace Tovu::UI
