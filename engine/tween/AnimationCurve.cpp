/*
 * Evaluates a value curve from keys held in time order. The constructor, AddKey and set_keys each
 * end in Sort, and Evaluate depends on that order for its end checks and its binary search.
 * Between two keys the result blends their values with the tangents that face each other, so the
 * first key's inTangent and the last key's outTangent have no effect.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Tovu::Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    Sort();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Keys at the same time would divide by zero, so the slope falls back to 0. From (0, 0) to (2,
    // 10) the slope is 5.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

void AnimationCurve::AddKey(Keyframe key) {
    keys_.push_back(key);
    Sort();
}

void AnimationCurve::set_keys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    Sort();
}

void AnimationCurve::Sort() {
    // The sort is stable, so keys with equal times stay in the order they were added, and AddKey
    // puts a new key after those already at its time.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::StartTime() const {
    return keys_.empty() ? 0.f : keys_.front().time;
}
float AnimationCurve::EndTime() const {
    return keys_.empty() ? 0.f : keys_.back().time;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0;
    }
    // NaN must be caught here: it would pass both end checks, and the search would then return
    // end(), which is dereferenced below.
    if (std::isnan(time) || time <= keys_.front().time) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // First key strictly after `time`; the segment is [hi - 1, hi].
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // The end checks leave only times strictly between the first and last key, so hi is neither
    // begin() nor end().
    const Keyframe& k0 = *(hi - 1);
    const Keyframe& k1 = *hi;
    float dt = k1.time - k0.time;
    if (dt <= 0) {
        return k1.value;
    }
    // Tested before the blend, because an infinite tangent would make the sum infinite or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) {
        return k0.value;
    }
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time but s runs from 0 to 1, hence the factor dt. For the
    // line (0, 0) to (2, 10) at time 0.5, s is 0.25 and the terms are 0 + 1.40625 + 1.5625 -
    // 0.46875 = 2.5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace Tovu::Engine
