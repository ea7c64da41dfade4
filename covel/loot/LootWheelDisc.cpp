/*
 * Draws a wheel of coloured segments from stacked radial fills and turns it by following an
 * animator. SetSegments creates the layers, the labels and a generated controller; afterwards
 * Update reads the animator's state each frame, works out the angle from it, and Layout places
 * everything. The triggers "spin_<i>" and "end_<i>" are the ones LootWheelAnimation fires, so the
 * names must match on both sides. Angles are in degrees, clockwise from the pointer at the top.
 */
#include "covel/loot/LootWheelDisc.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {

namespace {

float Wrap(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
    float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

// Needs a count of at least 1, because the trailing commas are cut with pop_back, which is
// undefined on an empty string; SetSegments makes sure of it. All "spin_<i>" triggers lead to the
// one start state, while each "end_<i>" has its own state, whose name tells Update where to stop.
std::string LootWheelDisc::ControllerJson(int count, float startSeconds, float endSeconds) {
    std::string parameters;
    std::string anyState;
    std::string ends;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        parameters += R"({"name": "spin_)" + n + R"(", "type": "Trigger"}, {"name": "end_)" + n +
                      R"(", "type": "Trigger"},)";
        anyState += R"({"to": "start", "conditions": [{"parameter": "spin_)" + n + R"(", "mode": "If"}]},)";
        // Leaving from any state lets a stop take effect even while the wheel is still speeding
        // up.
        anyState +=
            R"({"to": "end_)" + n + R"(", "conditions": [{"parameter": "end_)" + n + R"(", "mode": "If"}]},)";
        ends += R"(,{"name": "end_)" + n + R"(", "length": )" + std::to_string(endSeconds) +
                R"(, "transitions": [{"to": "rest", "exitTime": 1}]})";
    }
    parameters.pop_back();
    anyState.pop_back();
    return R"({"parameters": [)" + parameters + R"(], "layers": [{"defaultState": "rest", "states": [)" +
           R"({"name": "rest", "loop": true},)" + R"({"name": "start", "length": )" +
           std::to_string(startSeconds) + R"(, "transitions": [{"to": "spin", "exitTime": 1}]},)" +
           R"({"name": "spin", "loop": true})" + ends + R"(], "anyStateTransitions": [)" + anyState + "]}]}";
}

void LootWheelDisc::SetSegments(int count, int restIndex) {
    count = std::max(1, count);
    Engine::SceneManager::BuildScope build;
    // With an unchanged count the images, labels and controller are kept and only the angle and
    // speed are reset, so new durations or a new diameter do not apply then.
    if (count != count_) {
        for (auto& layer : layers_) {
            if (layer) {
                Engine::DestroyImmediate(layer->gameObject());
            }
        }
        for (auto& label : labels_) {
            if (label) {
                Engine::DestroyImmediate(label->gameObject());
            }
        }
        layers_.clear();
        labels_.clear();
        count_ = count;
        const Engine::Vec2 size(diameter, diameter);
        // One layer more than there are segments: a full disc at the bottom and one partial fill
        // for each boundary.
        for (int i = 0; i <= count; ++i) {
            Engine::Image* layer = Engine::UiFactory::CreateImage("Layer" + std::to_string(i), transform(),
                                                                  size, Engine::Color::White(), discSprite);
            layer->set_raycastTarget(false);
            layer->set_type(Engine::Image::Type::Filled);
            layer->set_fillMethod(Engine::Image::FillMethod::Radial360);
            layer->set_fillOrigin(2);
            layer->set_fillClockwise(true);
            layers_.emplace_back(layer);
        }
        for (int i = 0; i < count; ++i) {
            Engine::Text* label = Engine::UiFactory::CreateText("Segment" + std::to_string(i), transform(),
                                                                "", labelSize, Engine::Vec2(120, 48));
            label->set_alignment(Engine::TextAnchor::MiddleCenter);
            label->set_raycastTarget(false);
            label->set_bold(true);
            labels_.emplace_back(label);
        }
        if (animator) {
            animator->set_runtimeAnimatorController(
                Engine::AnimatorController::FromJsonText(ControllerJson(count, startSeconds, endSeconds)));
        }
    }
    angle_ = RestAngle(std::clamp(restIndex, 0, count_ - 1));
    speed_ = 0;
    phaseHash_ = 0;
    Layout();
}

std::vector<Engine::Text*> LootWheelDisc::labels() const {
    std::vector<Engine::Text*> out;
    for (const auto& label : labels_) {
        out.push_back(label.Get());
    }
    return out;
}

float LootWheelDisc::RestAngle(int index) const {
    if (count_ <= 0) {
        return 0;
    }
    const float width = 360.0f / static_cast<float>(count_);
    // Turns the middle of the segment to the top. With 4 segments, index 1 has its middle at 135,
    // so the wheel rests at 225, and SegmentUnderPointer gets back 135 / 90, rounded down to 1.
    return Wrap(-(static_cast<float>(index) + 0.5f) * width);
}

int LootWheelDisc::SegmentUnderPointer() const {
    if (count_ <= 0) {
        return 0;
    }
    const float width = 360.0f / static_cast<float>(count_);
    // The pointer at 0 sees the wheel's own angle -angle.
    const int index = static_cast<int>(std::floor(Wrap(-angle_) / width));
    return std::clamp(index, 0, count_ - 1);
}

void LootWheelDisc::Update() {
    if (count_ <= 0 || !animator || !animator->isInitialized()) {
        return;
    }
    const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    const float dt = Engine::Time::deltaTime();
    const bool entered = state.shortNameHash != phaseHash_;
    phaseHash_ = state.shortNameHash;
    // The state's short name: the animator answers with the layer's path in front.
    std::string name = animator->GetCurrentStateName(0);
    if (const auto dot = name.rfind('.'); dot != std::string::npos) {
        name.erase(0, dot + 1);
    }
    if (name == kStart) {
        speed_ = kMaxSpeed * std::clamp(state.normalizedTime, 0.0f, 1.0f);
        angle_ += speed_ * dt;
    } else if (name == kSpin) {
        speed_ = kMaxSpeed;
        angle_ += speed_ * dt;
    } else if (name.starts_with(kEndPrefix)) {
        // Start and target are fixed once, on entering the state; working them out again each
        // frame would keep moving the goal.
        if (entered) {
            // Ease out from the current speed: an out-cubic over the stop covers a third of what full speed
            // would, then the next angle that rests on the segment.
            const int index = std::atoi(name.c_str() + std::char_traits<char>::length(kEndPrefix));
            endFrom_ = Wrap(angle_);
            // An out-cubic starts at three times its average speed, so a third of the distance at
            // the current speed makes the slowdown begin without a jump. The floor of half speed
            // keeps an early stop from crawling.
            const float glide = std::max(speed_, kMaxSpeed * 0.5f) * endSeconds / 3.0f;
            const float target = RestAngle(std::clamp(index, 0, count_ - 1));
            // From 30 with a glide of 200 and a target of 225, the wheel would reach 230, so 355
            // more is added and it ends at 585, which wraps to 225.
            endTo_ = endFrom_ + Wrap(target - Wrap(endFrom_ + glide)) + glide;
        }
        const float t = std::clamp(state.normalizedTime, 0.0f, 1.0f);
        const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
        angle_ = endFrom_ + (endTo_ - endFrom_) * eased;
        speed_ = 0;
    } else if (stopping_) {
        // At rest: exactly on the segment the stop aimed for.
        angle_ = endTo_;
    }
    // The last frame of the stop may fall short of its end, so this is remembered for one frame to
    // let the rest state close the gap.
    stopping_ = name.starts_with(kEndPrefix);
    angle_ = Wrap(angle_);
    Layout();
}

void LootWheelDisc::Layout() {
    if (count_ <= 0 || layers_.size() != static_cast<std::size_t>(count_) + 1) {
        return;
    }
    const float width = 360.0f / static_cast<float>(count_);
    // Boundary k starts segment k; sort them by where they stand now.
    std::vector<std::pair<float, int>> boundaries;
    for (int k = 0; k < count_; ++k) {
        // With 4 segments at angle 225 the boundaries 0 to 3 stand at 225, 315, 45 and 135, so the
        // last one in sorted order is boundary 1 and segment 1 lies across the top.
        boundaries.emplace_back(Wrap(static_cast<float>(k) * width + angle_), k);
    }
    std::sort(boundaries.begin(), boundaries.end());
    auto colour = [&](int segment) {
        // Colours repeat when there are fewer of them than segments.
        return palette.empty() ? Engine::Color::White()
                               : palette[static_cast<std::size_t>(segment) % palette.size()];
    };
    // The segment that runs over the top starts at the last boundary: it fills the whole disc below, and
    // each boundary from the last down then paints the segment that ends there.
    if (Engine::Image* base = layers_[0].Get()) {
        base->set_fillAmount(1);
        base->set_color(colour(boundaries.back().second));
    }
    // The fills shrink as m grows, each covering part of the one before. In the same example they
    // are 315, 225, 135 and 45 degrees, in the colours of segments 0, 3, 2 and 1.
    for (int m = 1; m <= count_; ++m) {
        const auto& [at, k] = boundaries[static_cast<std::size_t>(count_ - m)];
        if (Engine::Image* layer = layers_[static_cast<std::size_t>(m)].Get()) {
            layer->set_fillAmount(at / 360.0f);
            layer->set_color(colour((k + count_ - 1) % count_));
        }
    }
    for (int k = 0; k < count_; ++k) {
        if (Engine::Text* label = labels_[static_cast<std::size_t>(k)].Get()) {
            const float a = (static_cast<float>(k) + 0.5f) * width + angle_;
            const float radians = a * std::numbers::pi_v<float> / 180.0f;
            // Sine for x and cosine for y put angle 0 at the top and turn clockwise; only the
            // position changes, so the text stays upright.
            label->rectTransform()->set_anchoredPosition(
                Engine::Vec2(labelRadius * std::sin(radians), labelRadius * std::cos(radians)));
        }
    }
}

}  // namespace Tovu::Covel
