#pragma once

#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/tween/TweenCore.h"

namespace Tovu::Engine::Detail {

// A position shake: a zig-zag path of random offsets around the start position, each roughly opposite the
// last (within `randomness` degrees), optionally shrinking towards the end, and ending exactly at the start.
// The path is drawn from the manager's random source when the shake starts, so a fixed seed gives the same
// shake every time.
class ShakeCore final : public TweenCore {
public:
    struct Settings {
        double duration = 1;
        Vec3 strength{1, 1, 0};
        int vibrato = 10;
        float randomness = 90;
        bool fadeOut = true;
    };

    ShakeCore(TweenManager& owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
              Settings settings, Random& random);

    double LoopDuration() const override { return settings_.duration; }
    void Startup() override;
    void Apply(std::int64_t loop, double t) override;
    void ResetToStart() override { Write(start_); }

    // The offsets of the path's points (the last is zero); for tests.
    const std::vector<Vec3>& path() const { return path_; }

private:
    void Write(Vec3 value);

    std::function<Vec3()> getter_;
    std::function<void(Vec3)> setter_;
    Settings settings_;
    Random& random_;
    Vec3 start_{};
    std::vector<Vec3> path_;
};

}  // namespace Tovu::Engine::Detail
