#pragma once

#include <vector>

namespace Tovu::Engine {

// One key of an AnimationCurve: the value at a time and the slopes on either side of it. An infinite
// tangent makes the curve step (hold the left key's value until the next key).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0, float out = 0)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

// A curve authored as keyframes, evaluated by cubic Hermite interpolation between neighbouring keys and held
// at the first and last key's value outside them. Used as a tween's ease (its time axis is scaled onto the
// tween's progress) and as a designer-tuned value curve.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;

    // Keys are kept in time order.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    void set_keys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    // Time of the first and last key (0 when empty).
    float StartTime() const;
    float EndTime() const;

    bool operator==(const AnimationCurve&) const = default;

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace Tovu::Engine
