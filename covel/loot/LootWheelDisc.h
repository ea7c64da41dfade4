#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Tovu::Covel {

// Draws the loot wheel turned by its animator, since transforms here cannot rotate: one radial-filled disc
// layer per segment boundary (plus a full one below) paints the coloured segments at any angle, and each
// segment's label rides round on a circle. The animator's phase ("start", "spin", "end_<i>", "rest", made by
// ControllerJson) drives the angle: it speeds up, turns at full speed, and eases out onto segment i under the
// pointer at the top. Angles are in degrees, clockwise from the top. Main thread only.
class LootWheelDisc : public Engine::Behaviour {
public:
    static constexpr const char* kRest = "rest";
    static constexpr const char* kStart = "start";
    static constexpr const char* kSpin = "spin";
    static constexpr const char* kEndPrefix = "end_";
    // Full-speed turn in degrees per second.
    static constexpr float kMaxSpeed = 720;

    // The animator controller of a wheel of `count` segments, with the start and end phases taking the given
    // seconds.
    static std::string ControllerJson(int count, float startSeconds, float endSeconds);

    Engine::Ref<Engine::Animator> animator;
    // The disc picture (white, tinted per segment) and the segment colours, used in turn.
    std::shared_ptr<Engine::Sprite> discSprite;
    std::vector<Engine::Color> palette;
    float diameter = 400;
    float labelRadius = 130;
    float labelSize = 34;
    float startSeconds = 0.633f;
    float endSeconds = 1.383f;

    // Makes the wheel `count` segments (at least one), resting with segment `restIndex` under the pointer.
    void SetSegments(int count, int restIndex);
    // The segment labels in wheel order.
    std::vector<Engine::Text*> labels() const;
    int segmentCount() const { return count_; }
    float angle() const { return angle_; }
    // The segment under the pointer now.
    int SegmentUnderPointer() const;
    // The wheel's angle that puts segment `index` under the pointer, in [0, 360).
    float RestAngle(int index) const;

protected:
    void Update() override;

private:
    void Layout();

    int count_ = 0;
    float angle_ = 0;
    float speed_ = 0;
    int phaseHash_ = 0;
    float endFrom_ = 0;
    float endTo_ = 0;
    bool stopping_ = false;
    std::vector<Engine::Ref<Engine::Image>> layers_;
    std::vector<Engine::Ref<Engine::Text>> labels_;
};

}  // namespace Tovu::Covel
