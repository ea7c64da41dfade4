/*
 * Turns a tween's linear progress into eased progress through one switch, and converts eases to
 * and from their names. EvaluateEase clamps t first, which formulas such as the circular ones need
 * to keep their square roots real. The elastic and bounce eases build on an Out helper: In is its
 * mirror image, 1 - Out(1 - t), and InOut joins a half-size In to a half-size Out at t = 0.5. No
 * state is kept between calls.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace Tovu::Engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four pieces of parabola with the same steepness, each shifted to its own low point. As n equals
// d * d, the first reaches 1 at t = 1 / d, and the later ones start and end at 1 with lows of
// 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: 7.5625 * (0.5 - 0.54545)^2 + 0.75 =
// 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The elastic swing: amplitude a (>= 1) and period p as fractions of the tween.
float OutElastic(float t, float a, float p) {
    // The ends are returned exactly, because the decaying swing still has a factor of 2^-10 at t =
    // 1 and could miss 1 slightly.
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0.f : 1.f;
    }
    // s shifts the sine so that the swing starts at 0. With a = 1 and p = 0.3 it is 0.3 / 4 =
    // 0.075. Amplitudes below 1 take the separate branch because asin(1 / a) has no real value for
    // them.
    float s = a < 1 ? p / 4 : p / (2 * kPi) * std::asin(1 / a);
    a = std::max(a, 1.f);
    return a * std::pow(2.f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

float InElastic(float t, float a, float p) {
    return 1 - OutElastic(1 - t, a, p);
}

// Each half runs over its own 0 to 1 range, so p is a fraction of half the tween here.
float InOutElastic(float t, float a, float p) {
    if (t < 0.5f) {
        return 0.5f * InElastic(2 * t, a, p);
    }
    return 0.5f + 0.5f * OutElastic(2 * t - 1, a, p);
}

// The index is the enum's numeric value, and EaseName and ParseEase cast between the two, so this
// order must match Ease exactly.
constexpr std::array<std::string_view, 32> kNames = {
    "Unset",     "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce",
};

}  // namespace

float EvaluateEase(Ease ease, float t, const EaseParams& params) {
    t = t < 0 ? 0.f : (t > 1 ? 1.f : t);
    const float s = params.overshoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // In the second half -2t + 2 falls from 1 to 0, which mirrors the first half. For t =
            // 0.75 it is 0.5, giving 1 - 0.25 / 2 = 0.875. The cubic, quartic and quintic forms
            // work the same way.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.f) / 2;
        case Ease::InExpo:
            // The power alone gives 2^-10 at t = 0, not 0, so the start is pinned; OutExpo has the
            // same gap at t = 1.
            return t <= 0 ? 0.f : (t >= 1 ? 1.f : std::pow(2.f, 10 * t - 10));
        case Ease::OutExpo:
            return t >= 1 ? 1.f : (t <= 0 ? 0.f : 1 - std::pow(2.f, -10 * t));
        case Ease::InOutExpo:
            if (t <= 0 || t >= 1) {
                // After the clamp t is exactly 0 or 1 here, which is also the eased value.
                return t;
            }
            return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.f)) + 1) / 2;
        case Ease::InElastic:
            // A period of 0 or less selects the default for this ease.
            return InElastic(t, params.amplitude, params.period > 0 ? params.period : 0.3f);
        case Ease::OutElastic:
            return OutElastic(t, params.amplitude, params.period > 0 ? params.period : 0.3f);
        case Ease::InOutElastic:
            return InOutElastic(t, params.amplitude, params.period > 0 ? params.period : 0.45f);
        case Ease::InBack:
            // The subtracted square wins at first, so the curve dips below 0: with the default
            // overshoot, t = 0.5 gives 0.3377 - 0.4254 = -0.0877.
            return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, which mirrors InBack and moves the excursion above 1.
            float u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Both halves must use the same s2 to keep matching shapes; they meet at 0.5 whatever
            // its value.
            float s2 = s * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((s2 + 1) * 2 * t - s2)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only when the value is not a listed enumerator, such as a number cast to Ease; it
    // gets the default curve.
    return 1 - (1 - t) * (1 - t);
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<std::size_t>(ease);
    // A negative value turns into a huge index in the cast, so it also ends up as "Unset".
    return i < kNames.size() ? kNames[i] : std::string_view("Unset");
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const auto& n = kNames[i];
        // Equal lengths are required before comparing, which also keeps the index c valid in both
        // strings.
        if (n.size() != name.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t c = 0; c < n.size() && same; ++c) {
            // The casts matter because tolower is undefined for negative char values other than
            // EOF.
            same = std::tolower(static_cast<unsigned char>(n[c])) ==
                   std::tolower(static_cast<unsigned char>(name[c]));
        }
        if (same) {
            return static_cast<Ease>(i);
        }
    }
    // An unknown name gives no value, which differs from the name "Unset", which parses to
    // Ease::Unset.
    return std::nullopt;
}

}  // namespace Tovu::Engine
