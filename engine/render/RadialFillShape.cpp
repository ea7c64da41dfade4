/*
 * Cuts the slice of a radial fill out of the unit square. Fan turns the fill's method and origin
 * into a pivot, a start angle and a full turn, then scales that turn by the amount. The outline
 * runs from the point where the starting ray leaves the square, over the corners the sweep passes,
 * to the point where the final ray leaves.
 */
#include "engine/render/RadialFillShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovu::Engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.f;

// Where the ray from `p` (inside or on the square) in direction `d` leaves the square.
Vec2 Exit(Vec2 p, Vec2 d) {
    // Each axis gives the distance to the side the ray heads for, and the nearer side wins. From
    // (0.5, 0.5) along (0, -1), y gives -0.5 / -1 = 0.5, so the exit is (0.5, 0).
    float t = std::numeric_limits<float>::infinity();
    if (d.x > 1e-6f) {
        t = std::min(t, (1 - p.x) / d.x);
    } else if (d.x < -1e-6f) {
        t = std::min(t, -p.x / d.x);
    }
    if (d.y > 1e-6f) {
        t = std::min(t, (1 - p.y) / d.y);
    } else if (d.y < -1e-6f) {
        t = std::min(t, -p.y / d.y);
    }
    // A direction with no usable component stays at p; multiplying infinity by zero would give
    // NaN.
    if (!std::isfinite(t)) {
        t = 0;
    }
    Vec2 q = p + d * t;
    return Vec2(Clamp01(q.x), Clamp01(q.y));
}

Vec2 Direction(float degrees) {
    return Vec2(std::cos(degrees * kDeg), std::sin(degrees * kDeg));
}
}  // namespace

std::vector<Vec2> RadialFillShape::Fan(const RadialFill& fill) {
    const std::vector<Vec2> square{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    if (fill.method == RadialFill::Method::None || fill.amount >= 1) {
        return square;
    }
    const float amount = Clamp01(fill.amount);
    if (amount <= 0) {
        return {};
    }
    // Keeps the table lookups below in range.
    const int origin = std::clamp(fill.origin, 0, 3);
    Vec2 pivot;
    float start = 0;  // degrees, counter-clockwise from +x
    float turn = 0;   // the full sweep of this method, degrees
    switch (fill.method) {
        case RadialFill::Method::Radial90: {
            static const Vec2 corners[4] = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
            static const float inward[4] = {45, -45, -135, 135};
            pivot = corners[origin];
            // The sweep is centred on the inward diagonal: origin 0 clockwise starts at 45 + 45 =
            // 90 and falls to 0.
            start = inward[origin] + (fill.clockwise ? 45.f : -45.f);
            turn = 90;
            break;
        }
        case RadialFill::Method::Radial180: {
            static const Vec2 edges[4] = {Vec2(0.5f, 0), Vec2(0, 0.5f), Vec2(0.5f, 1), Vec2(1, 0.5f)};
            static const float inward[4] = {90, 0, -90, 180};
            pivot = edges[origin];
            start = inward[origin] + (fill.clockwise ? 90.f : -90.f);
            turn = 180;
            break;
        }
        case RadialFill::Method::Radial360:
        case RadialFill::Method::None: {
            static const float towards[4] = {-90, 0, 90, 180};
            pivot = Vec2(0.5f, 0.5f);
            start = towards[origin];
            turn = 360;
            break;
        }
    }
    const float sweep = turn * amount;
    const float sign = fill.clockwise ? -1.f : 1.f;

    // Corners strictly inside the sweep, in sweep order.
    struct Along {
        float angle;
        Vec2 point;
    };
    std::vector<Along> inside;
    for (Vec2 c : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
        Vec2 d = c - pivot;
        // A Radial90 pivot is itself a corner and has no angle.
        if (d.Magnitude() < 1e-6f) {
            continue;
        }
        float a = std::atan2(d.y, d.x) / kDeg;
        // From the bottom (-90), corner (0, 0) lies at -135: 45 clockwise, or -45 wrapped to 315
        // the other way.
        float rel = std::fmod((a - start) * sign, 360.f);
        if (rel < 0) {
            rel += 360.f;
        }
        // Corners on either boundary ray are left out because Exit already yields them.
        if (rel > 1e-3f && rel < sweep - 1e-3f) {
            inside.push_back({rel, c});
        }
    }
    std::sort(inside.begin(), inside.end(), [](const Along& a, const Along& b) { return a.angle < b.angle; });

    std::vector<Vec2> fan;
    fan.push_back(pivot);
    fan.push_back(Exit(pivot, Direction(start)));
    for (const Along& a : inside) {
        fan.push_back(a.point);
    }
    fan.push_back(Exit(pivot, Direction(start + sign * sweep)));
    return fan;
}

}  // namespace Tovu::Engine
