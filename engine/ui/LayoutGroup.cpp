/*
 * Prepares what a layout group needs to place its children: the list of children that take part,
 * the total sizes per axis, and the sums that turn padding and alignment into positions. The child
 * list is rebuilt only in the horizontal calculation, so that step has to run before code that
 * reads rectChildren(). Enabling and disabling the group adds it to and removes it from the UI
 * system's layout controllers.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UiSystem.h"

namespace Tovu::Engine {

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* child = t->GetChild(i);
        auto* rt = dynamic_cast<RectTransform*>(child);
        if (!rt || !rt->gameObject()->activeSelf() || LayoutUtility::IgnoresLayout(*rt)) {
            continue;
        }
        rectChildren_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment_) : VerticalFractionFromTop(childAlignment_);
}

// Surplus is negative when the content is too big, so centred content then spills over both sides.
// In a 300 wide group with padding 10 and 20, centred content of 90 leaves 180 and starts at 10 +
// 90 = 100.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    const Rect r = rectTransform()->rect();
    const float available = axis == 0 ? r.width : r.height;
    const float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, axis == 0 ? child.sizeDelta().x : child.sizeDelta().y);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vec2 aMin = child.anchorMin(), aMax = child.anchorMax(), sd = child.sizeDelta(),
         ap = child.anchoredPosition();
    const Vec2 pivot = child.pivot();
    if (axis == 0) {
        aMin.x = aMax.x = 0;
        sd.x = size;
        ap.x = pos + size * pivot.x;
    } else {
        // Anchored to the top with y growing upwards, so the distance is negated: pos 10, size 40
        // and pivot 0.5 give -10 - 20 = -30.
        aMin.y = aMax.y = 1;
        sd.y = size;
        ap.y = -pos - size * (1 - pivot.y);
    }
    child.set_anchorMin(aMin);
    child.set_anchorMax(aMax);
    child.set_sizeDelta(sd);
    child.set_anchoredPosition(ap);
}

void LayoutGroup::OnEnable() {
    if (UiSystem* ui = UiSystem::Current()) {
        ui->AddLayoutController(this);
    }
}

void LayoutGroup::OnDisable() {
    if (UiSystem* ui = UiSystem::Existing()) {
        ui->RemoveLayoutController(this);
    }
}

}  // namespace Tovu::Engine
