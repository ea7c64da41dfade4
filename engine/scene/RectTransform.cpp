/*
 * Works out rectangles and positions on demand from the anchors, pivot, size delta and anchored
 * position. A size query climbs through ParentRect until it reaches a root, which takes the shared
 * root size, so a change to an ancestor shows in the next read. Positions are derived the same
 * way, and the position and offset setters solve the layout backwards for the stored fields.
 */
#include "engine/scene/RectTransform.h"

#include <algorithm>
#include <typeinfo>

#include "engine/base/Exception.h"

namespace Tovu::Engine {

namespace {
constexpr Vec2 kDefaultRootSize{540, 960};
// Shared by every root rectangle in the process, so a changed size stays in force until
// ResetRootSize.
Vec2 g_rootSize = kDefaultRootSize;

// The parent as a RectTransform, or null. Layout asks this of every ancestor for every rectangle and
// position it works out, so the two kinds a transform nearly always is are told apart by their exact type
// first (a pointer comparison); only a type derived from either goes through the full cast.
const RectTransform* AsRect(const Transform* t) {
    if (t == nullptr) {
        return nullptr;
    }
    const std::type_info& type = typeid(*t);
    if (type == typeid(RectTransform)) {
        return static_cast<const RectTransform*>(t);
    }
    if (type == typeid(Transform)) {
        return nullptr;
    }
    return dynamic_cast<const RectTransform*>(t);
}
}  // namespace

Vec2 RectTransform::RootSize() {
    return g_rootSize;
}

void RectTransform::SetRootSize(Vec2 size) {
    // Written as a negated test so that NaN, which fails both comparisons, is rejected too.
    if (!(size.x > 0 && size.y > 0)) {
        throw ArgumentOutOfRangeException("the root size must be positive");
    }
    g_rootSize = size;
}

void RectTransform::ResetRootSize() {
    g_rootSize = kDefaultRootSize;
}

bool RectTransform::IsRoot() const {
    return AsRect(parent()) == nullptr;
}

Rect RectTransform::ParentRect() const {
    if (const RectTransform* p = AsRect(parent())) {
        return p->rect();
    }
    return Rect(0, 0, g_rootSize.x, g_rootSize.y);
}

// The point between the anchors that anchoredPosition is measured from, picked by the pivot. For a
// parent rectangle of (-100, -50, 200, 100), anchors (0,0) to (1,1) and pivot (0,1), it is (-100,
// 50).
Vec2 RectTransform::AnchorReference(const Rect& pr) const {
    Vec2 lo{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
    Vec2 hi{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
    return lo + (hi - lo).Scale(pivot_);
}

// With both anchors together the size is just sizeDelta. Anchors from 0 to 1 in a parent 200 wide
// with a sizeDelta of -20 give 180.
Vec2 RectTransform::Size(const Rect& pr) const {
    return (anchorMax_ - anchorMin_).Scale(pr.size()) + sizeDelta_;
}

Rect RectTransform::rect() const {
    Vec2 size = IsRoot() ? g_rootSize : Size(ParentRect());
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Vec3 RectTransform::localPosition() const {
    if (IsRoot()) {
        // The lower-left corner lies at the world origin, so 540 x 960 with a centred pivot gives
        // (270, 480), converted below when there is a plain parent.
        Vec3 world{pivot_.x * g_rootSize.x, pivot_.y * g_rootSize.y, localPosition_.z};
        return parent() ? parent()->InverseTransformPoint(world) : world;
    }
    Vec2 ref = AnchorReference(ParentRect());
    return Vec3(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition_.z);
}

void RectTransform::set_localPosition(Vec3 p) {
    localPosition_.z = p.z;
    if (IsRoot()) {
        return;  // a root fills the screen wherever it is asked to be
    }
    // The inverse of localPosition: subtracting the same reference makes the getter return p
    // again.
    Vec2 ref = AnchorReference(ParentRect());
    anchoredPosition_ = Vec2(p.x - ref.x, p.y - ref.y);
}

Rect RectTransform::WorldRect() const {
    Vec3 origin = position();
    Vec3 scale = lossyScale();
    Rect r = rect();
    float x0 = origin.x + r.x * scale.x;
    float x1 = origin.x + r.xMax() * scale.x;
    float y0 = origin.y + r.y * scale.y;
    float y1 = origin.y + r.yMax() * scale.y;
    // A negative scale swaps the edges: -50 to 50 scaled by -2 runs from 100 to -100, so the
    // smaller edge and the absolute width are taken.
    return Rect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    Rect w = WorldRect();
    float z = position().z;
    return {Vec3(w.xMin(), w.yMin(), z), Vec3(w.xMin(), w.yMax(), z), Vec3(w.xMax(), w.yMax(), z),
            Vec3(w.xMax(), w.yMin(), z)};
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition_ - sizeDelta_.Scale(pivot_);
}

// Moves the lower-left corner and keeps offsetMax fixed. With size delta 100, pivot 0.5 and
// position 0, going from -50 to -30 gives size delta 80 and position 10, so offsetMax stays 50.
void RectTransform::set_offsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset.Scale(Vec2::One() - pivot_);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition_ + sizeDelta_.Scale(Vec2::One() - pivot_);
}

void RectTransform::set_offsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    // The pivot's share of the growth goes into the position, which keeps offsetMin where it was.
    anchoredPosition_ += offset.Scale(pivot_);
}

// Solves Size for sizeDelta: 150 wide in a parent 200 wide with anchors 0 to 1 stores -50. The
// anchored position is unchanged, so the rectangle grows about its pivot.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vec2 parentSize = ParentRect().size();
    if (axis == Axis::Horizontal) {
        sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
}

}  // namespace Tovu::Engine
