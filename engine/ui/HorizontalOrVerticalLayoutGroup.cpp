/*
 * Measures and places children one axis at a time, with the same code for rows and columns.
 * CalcAlongAxis combines the children's sizes into the group's totals, and SetChildrenAlongAxis
 * reads those totals back to share out the real size, so measuring has to come first for each
 * axis. Both take a child's sizes from GetChildSizes with the same flags, which keeps totals and
 * placement in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace Tovu::Engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        min = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
        // Equal minimum and preferred sizes leave nothing to interpolate, so only force expand can
        // give this child a larger slot.
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) {
        flexible = std::max(flexible, 1.f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding().horizontal() : padding().vertical();
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0;
    // True when the axis is not the one the children follow each other on: a column's widths or a
    // row's heights. Sizes then combine by maximum instead of by sum.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = rectChildren();
    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after every child, one too many. Minimums 10, 20 and 30 with spacing 5
    // and no padding reach 75 and come back to 70.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // A child may report a preferred size below its minimum; raising the total keeps the range
    // that minMaxLerp divides by from being negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const Rect r = rectTransform()->rect();
    const float size = axis == 0 ? r.width : r.height;
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = rectChildren();
    if (alongOtherAxis) {
        const float innerSize = size - (axis == 0 ? padding().horizontal() : padding().vertical());
        for (RectTransform* child : children) {
            float min = 0, preferred = 0, flexible = 0;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // The inner max keeps the upper bound at or above min, as std::clamp requires. In an
            // inner size of 100, a child with minimum 20 and preferred 60 gets 60, or 100 if it is
            // flexible.
            const float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float childSize = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                SetChildAlongAxis(*child, axis, start + (required - childSize) * alignmentOnAxis);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding().left : padding().top;
    float itemFlexibleMultiplier = 0;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // With no flexible child to take the surplus, the children keep their preferred sizes and
        // the block is aligned as a whole.
        if (GetTotalFlexibleSize(axis) == 0) {
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           (axis == 0 ? padding().horizontal() : padding().vertical()));
        } else {
            // Surplus per unit of flexible size: 60 left over for children of flexible 1 and 2
            // gives 20, so they grow by 20 and 40.
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. A size of 100 between totals of 80 and 120 gives 0.5, so
    // each child lands halfway between its minimum and preferred; below the total minimum the
    // factor is 0 and the children run past the end.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp =
            Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Lerp(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignmentOnAxis);
        }
        // Advances by the slot, not by the child's own size, so an uncontrolled child still uses
        // up its full share.
        pos += childSize + spacing_;
    }
}

}  // namespace Tovu::Engine
