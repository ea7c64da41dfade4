/*
 * Shakes a vector around its start value along a random path. Startup reads the start and builds a
 * list of offsets that swing from side to side, ending in a zero offset; Apply turns eased time
 * into a place on that path and writes start plus offset. The path is built once per startup, so
 * Apply draws no random numbers and the same time gives the same value.
 */
#include "engine/tween/ShakeCore.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tovu::Engine::Detail {

ShakeCore::ShakeCore(TweenManager& owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                     Settings settings, Random& random)
    : TweenCore(owner),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      settings_(settings),
      random_(random) {
    settings_.duration = std::max(0.0, settings_.duration);
    settings_.vibrato = std::max(1, settings_.vibrato);
    settings_.randomness = std::clamp(settings_.randomness, 0.f, 180.f);
    ease = Ease::Linear;
}

void ShakeCore::Startup() {
    start_ = getter_();
    // `vibrato` swings per second, at least two points so that there is one swing and the way back.
    int points = std::max(2, static_cast<int>(std::lround(settings_.vibrato * settings_.duration)));
    path_.assign(static_cast<std::size_t>(points), Vec3{});
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
    float angle = random_.Range(0.f, 360.f);
    for (int i = 0; i < points - 1; ++i) {
        // Each swing turns back roughly the opposite way: a randomness of 10 gives a turn between
        // 170 and 190 degrees.
        if (i > 0) {
            angle += 180.f + random_.Range(-settings_.randomness, settings_.randomness);
        }
        // With five points and fadeOut, the four swings are scaled by 1, 0.75, 0.5 and 0.25.
        float amplitude =
            settings_.fadeOut ? static_cast<float>(points - 1 - i) / static_cast<float>(points - 1) : 1.f;
        float z = settings_.strength.z != 0 ? random_.Range(-1.f, 1.f) : 0.f;
        Vec3 dir{std::cos(angle * kDegToRad), std::sin(angle * kDegToRad), z};
        path_[static_cast<std::size_t>(i)] =
            Vec3{dir.x * settings_.strength.x, dir.y * settings_.strength.y, dir.z * settings_.strength.z} *
            amplitude;
    }
    // The last point is the start position itself.
}

void ShakeCore::Apply(std::int64_t /*loop*/, double t) {
    double u = settings_.duration > 0 ? t / settings_.duration : 1.0;
    double e = Eased(u);
    // At the end the stored start is written directly, so no rounding from the interpolation
    // remains.
    if (path_.empty() || e >= 1) {
        Write(start_);
        return;
    }
    // With 10 points, e = 0.25 gives 2.5, which is half way from path_[1] to path_[2]. Below 1 the
    // move starts from a zero offset.
    double along = std::max(0.0, e) * static_cast<double>(path_.size());
    auto i = static_cast<std::size_t>(along);
    if (i >= path_.size()) {
        Write(start_);
        return;
    }
    auto frac = static_cast<float>(along - static_cast<double>(i));
    Vec3 from = i == 0 ? Vec3{} : path_[i - 1];
    Write(start_ + Vec3::Lerp(from, path_[i], frac));
}

void ShakeCore::Write(Vec3 value) {
    if (snapping) {
        value = {std::round(value.x), std::round(value.y), std::round(value.z)};
    }
    setter_(value);
}

}  // namespace Tovu::Engine::Detail
