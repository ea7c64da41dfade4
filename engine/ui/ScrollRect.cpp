/*
 * Scrolling changes one value, the content's anchoredPosition, after measuring content against
 * view in the viewport's local space. OnBeginDrag records a start pair, OnDrag derives each new
 * position from it, and LateUpdate coasts or springs with velocity_ while no drag is on.
 * LateUpdate also compares each step with the one before, both to estimate the drag's speed and to
 * raise onValueChanged, so several moves between two steps are reported once.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace Tovu::Engine {

namespace {
float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

// A critically damped spring towards `target` (smoothTime: roughly the time to get there).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) with a polynomial. It stays between 0 and 1 for any dt from 0 up, so a
    // long frame cannot make the spring blow up.
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step crossed the target: going from 0 to 10, an output of 10.2 gives true on
    // both sides. The output then stops at the target and the velocity becomes 0.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) {
        return v;
    }
    return rectTransform();
}

bool ScrollRect::GetBounds(Bounds& view, Bounds& content) const {
    RectTransform* vp = viewport();
    RectTransform* c = content_.Get();
    if (!vp || !c) {
        return false;
    }
    const Rect vr = vp->rect();
    view.min = Vec2(vr.x, vr.y);
    view.max = Vec2(vr.xMax(), vr.yMax());
    const Rect cw = c->WorldRect();
    Vec2 a = vp->InverseTransformPoint(Vec3(cw.x, cw.y)).xy();
    Vec2 b = vp->InverseTransformPoint(Vec3(cw.xMax(), cw.yMax())).xy();
    // The transformed corners can swap order, for instance under a negative scale, so min and max
    // are picked per axis.
    content.min = Vec2(std::min(a.x, b.x), std::min(a.y, b.y));
    content.max = Vec2(std::max(a.x, b.x), std::max(a.y, b.y));
    // Content smaller than the view counts as view-sized, placed by the content's pivot.
    const Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Axis(view.size(), axis) - Axis(content.size(), axis);
        if (excess > 0) {
            // With a view of 0 to 300, content at 200 to 300 and pivot 1, the excess is 200 and
            // the content counts as 0 to 300. With pivot 0 the excess would be added above it
            // instead.
            const float lo = Axis(content.min, axis) - excess * Axis(pivot, axis);
            SetAxis(content.min, axis, lo);
            SetAxis(content.max, axis, lo + Axis(view.size(), axis));
        }
    }
    return true;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    Bounds view, content;
    if (movementType_ == MovementType::Unrestricted || !GetBounds(view, content)) {
        // A zero offset means in bounds to the callers, so without limits or without content
        // nothing gets corrected.
        return offset;
    }
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal_) || (axis == 1 && !vertical_)) {
            continue;
        }
        const float lo = Axis(content.min, axis) + Axis(delta, axis);
        const float hi = Axis(content.max, axis) + Axis(delta, axis);
        const float minOffset = Axis(view.min, axis) - lo;
        const float maxOffset = Axis(view.max, axis) - hi;
        // The content is at least view-sized here, so at most one end can show a gap. With a view
        // of 0 to 300 and content at -600 to 300, a delta of -50 leaves the top at 250 and gives
        // +50; a delta of 700 lifts the bottom to 100 and gives -100. The tolerance absorbs
        // rounding.
        if (minOffset < -0.001f) {
            SetAxis(offset, axis, minOffset);
        } else if (maxOffset > 0.001f) {
            SetAxis(offset, axis, maxOffset);
        }
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds view, content;
    if (!GetBounds(view, content)) {
        return 0;
    }
    const float hidden = Axis(content.size(), axis) - Axis(view.size(), axis);
    // Nothing is hidden, so there is no range to divide by; the answer is one of the two ends.
    if (hidden <= 0.0001f) {
        return Axis(view.min, axis) > Axis(content.min, axis) + 0.0001f ? 1.f : 0.f;
    }
    return (Axis(view.min, axis) - Axis(content.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    Bounds view, content;
    RectTransform* c = content_.Get();
    if (!c || !GetBounds(view, content) || !std::isfinite(value)) {
        return;
    }
    const float hidden = Axis(content.size(), axis) - Axis(view.size(), axis);
    // Inverts NormalizedPosition: with 600 hidden and the view starting at 0, a value of 0.5 puts
    // the content's lower edge at -300. The value is not limited to 0..1, and the horizontal and
    // vertical switches are not consulted.
    const float targetMin = Axis(view.min, axis) - value * hidden;
    const float delta = targetMin - Axis(content.min, axis);
    if (std::abs(delta) > 0.001f) {
        Vec2 p = c->anchoredPosition();
        SetAxis(p, axis, Axis(p, axis) + delta);
        c->set_anchoredPosition(p);
        // Otherwise leftover coasting would carry the content away from the position just set. The
        // other axis keeps its speed.
        SetAxis(velocity_, axis, 0);
    }
}

void ScrollRect::set_normalizedPosition(Vec2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content_.Get();
    if (!c) {
        return;
    }
    const Vec2 current = c->anchoredPosition();
    if (!horizontal_) {
        position.x = current.x;
    }
    if (!vertical_) {
        position.y = current.y;
    }
    if (!(position == current)) {
        c->set_anchoredPosition(position);
    }
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    // The result grows ever more slowly and stays below viewSize: a pull of 150 in a view of 300
    // gives k of about 0.216, so about 65 units.
    const float k = 1.f - 1.f / ((std::abs(overStretching) * 0.55f / viewSize) + 1.f);
    return k * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

bool ScrollRect::LocalCursor(const PointerEventData& eventData, Vec2& out) const {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), eventData.position, out);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Drops leftover coasting, so the speed estimate for the coming drag starts from zero.
    velocity_ = Vec2();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!IsActive() || !content_.Get()) {
        return;
    }
    if (!LocalCursor(eventData, pointerStartLocalCursor_)) {
        return;
    }
    // Pointer and content starts must be taken together, since OnDrag uses their difference. If
    // the cursor cannot be mapped, dragging_ is not set and later OnDrag calls do nothing.
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !IsActive() || !content_.Get()) {
        return;
    }
    Vec2 local;
    if (!LocalCursor(eventData, local)) {
        return;
    }
    RectTransform* c = content_.Get();
    // Working from the start pair rather than adding up small moves keeps errors from building up.
    // It also means a pointer dragged past the end must come back that far before clamped content
    // moves again.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    const Vec2 offset = CalculateOffset(position - c->anchoredPosition());
    // First brings the content fully back to the edge; Elastic then lets part of the pull out
    // again below. Pulled 150 under the top of a 300 view, the offset is +150 and about 65 is
    // subtracted, leaving the content about 65 past the edge.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        Bounds view, content;
        GetBounds(view, content);
        if (offset.x != 0) {
            position.x -= RubberDelta(offset.x, view.size().x);
        }
        if (offset.y != 0) {
            position.y -= RubberDelta(offset.y, view.size().y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate(float dt) {
    RectTransform* c = content_.Get();
    if (!c || !IsActive()) {
        return;
    }
    if (dt > 0) {
        const Vec2 offset = CalculateOffset(Vec2());
        // During a drag the pointer alone decides the position, so neither spring nor coasting may
        // touch it.
        if (!dragging_ && (!(offset == Vec2()) || !(velocity_ == Vec2()))) {
            Vec2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                float v = Axis(velocity_, axis);
                if (movementType_ == MovementType::Elastic && Axis(offset, axis) != 0) {
                    const float from = Axis(position, axis);
                    SetAxis(position, axis, SmoothDamp(from, from + Axis(offset, axis), v, elasticity_, dt));
                    // Both ways of slowing down only approach zero, so speeds under one unit per
                    // second are cut to let the motion end.
                    if (std::abs(v) < 1) {
                        v = 0;
                    }
                } else if (inertia_) {
                    // Raising the rate to dt makes the slowdown independent of the frame rate: at
                    // 0.135, a speed of 1000 falls to 135 after one second, however many steps
                    // that takes.
                    v *= std::pow(decelerationRate_, dt);
                    if (std::abs(v) < 1) {
                        v = 0;
                    }
                    SetAxis(position, axis, Axis(position, axis) + v * dt);
                } else {
                    v = 0;
                }
                SetAxis(velocity_, axis, v);
            }
            if (movementType_ == MovementType::Clamped) {
                // Coasting may have run past an end in this step, so the new position is corrected
                // before it is applied.
                position += CalculateOffset(position - c->anchoredPosition());
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_ && hasPrev_) {
            const Vec2 moved = (c->anchoredPosition() - prevPosition_) / dt;
            // Blends in a share of the latest speed, a fifth at dt 0.02 and all of it from 0.1 up,
            // so one uneven frame does not decide how fast the content coasts.
            velocity_ = Vec2::Lerp(velocity_, moved, std::min(1.f, dt * 10.f));
        }
    }
    const Vec2 normalized = normalizedPosition();
    const Vec2 position = c->anchoredPosition();
    // The normalized position is compared too, because resizing the content or view changes it
    // without moving the content. The first step after enabling only records.
    const bool changed = hasPrev_ && (!(position == prevPosition_) || !(normalized == prevNormalized_));
    prevPosition_ = position;
    prevNormalized_ = normalized;
    hasPrev_ = true;
    if (changed) {
        // Raised after the previous values are stored, so a handler that moves the content causes
        // a new notification in the next step, not a lost one.
        onValueChanged.Raise(normalized);
    }
}

void ScrollRect::OnEnable() {
    // Movement made while disabled must count neither as a change nor as drag speed.
    hasPrev_ = false;
    if (UiSystem* ui = UiSystem::Current()) {
        ui->Add(this);
    }
}

void ScrollRect::OnDisable() {
    if (UiSystem* ui = UiSystem::Existing()) {
        ui->Remove(this);
    }
    // Later OnDrag calls are ignored until a new OnBeginDrag, so an interrupted drag does not
    // resume from an old start.
    dragging_ = false;
    velocity_ = Vec2();
}

}  // namespace Tovu::Engine
