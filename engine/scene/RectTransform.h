#pragma once

#include <array>

#include "engine/base/Math.h"
#include "engine/scene/Transform.h"

namespace Tovu::Engine {

// A transform laid out as a rectangle inside its parent's rectangle. Anchors are fractions of the parent's
// rectangle; the pivot is the fraction of this rectangle that sits at the anchored position, measured from
// the reference point between the anchors. A rectangle whose parent is not a RectTransform is a root (a
// canvas): its size is the root size, a logical screen of 540 x 960 unless set otherwise, with its lower-left
// corner at the world origin; anchors, size delta and anchored position do not move it.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin() const { return anchorMin_; }
    void set_anchorMin(Vec2 v) { anchorMin_ = v; }
    Vec2 anchorMax() const { return anchorMax_; }
    void set_anchorMax(Vec2 v) { anchorMax_ = v; }
    Vec2 pivot() const { return pivot_; }
    void set_pivot(Vec2 v) { pivot_ = v; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(Vec2 v) { sizeDelta_ = v; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void set_anchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    // Corners of the rectangle relative to the anchors: offsetMin = lower-left, offsetMax = upper-right.
    Vec2 offsetMin() const;
    void set_offsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void set_offsetMax(Vec2 v);

    // This rectangle in its own space: the pivot is the origin.
    Rect rect() const;
    // This rectangle in world space (scale applied).
    Rect WorldRect() const;
    // World corners: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    // Changes sizeDelta so that the rectangle has `size` along the axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    bool IsRoot() const;
    // The rectangle this one is laid out in, in the parent's space (for a root: the root size, origin at 0).
    Rect ParentRect() const;

    // The pivot's position in the parent's space follows from the layout; setting it moves anchoredPosition.
    Vec3 localPosition() const override;
    void set_localPosition(Vec3 p) override;

    // Logical size of the screen that root rectangles fill.
    static Vec2 RootSize();
    static void SetRootSize(Vec2 size);
    static void ResetRootSize();

private:
    Vec2 AnchorReference(const Rect& parentRect) const;
    Vec2 Size(const Rect& parentRect) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchoredPosition_{0, 0};
};

}  // namespace Tovu::Engine
