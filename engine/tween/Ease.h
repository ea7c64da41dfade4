#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tovu::Engine {

// Easing functions for tweens. The numeric values are stable (data assets may store them); `Unset` (0) means
// "no ease chosen" and evaluates as the default, OutQuad.
enum class Ease {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the Back eases.
constexpr float kDefaultOvershoot = 1.70158f;

// Parameters of the eases that take any: Back uses `overshoot`; Elastic uses `amplitude` (at least 1) and
// `period` (seconds of one swing as a fraction of the tween; 0 means the usual 0.3, or 0.45 for InOut).
struct EaseParams {
    float overshoot = kDefaultOvershoot;
    float amplitude = 1;
    float period = 0;
};

// Eased progress for t in [0, 1]: 0 at 0 and 1 at 1; Back and Elastic leave [0, 1] in between. Values of t
// outside [0, 1] are clamped.
float EvaluateEase(Ease ease, float t, const EaseParams& params = {});

// "OutQuad" for Ease::OutQuad; ParseEase accepts these names regardless of letter case.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace Tovu::Engine
