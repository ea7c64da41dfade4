#pragma once

#include <vector>

#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIBehaviour.h"

namespace Tovu::Engine {

// Base of the layout groups: places the active children of its object (those not ignoring layout) inside
// its rectangle less the padding, and reports the sizes it needs to layout groups above it. Groups are laid
// out in the UI step before drawing, or at once with LayoutRebuilder::ForceRebuildLayoutImmediate or
// Canvas::ForceUpdateCanvases. A child's anchors on a laid-out axis are set to the upper-left corner.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    const RectOffset& padding() const { return padding_; }
    void set_padding(const RectOffset& p) { padding_ = p; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void set_childAlignment(TextAnchor a) { childAlignment_ = a; }

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // 0, 0.5 or 1 along the axis (for the vertical axis measured from the top).
    float GetAlignmentOnAxis(int axis) const;
    // Where content of `requiredSpaceWithoutPadding` starts along the axis, from the left or top edge.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places the child from the left (axis 0) or top (axis 1) edge, optionally giving it a size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

}  // namespace Tovu::Engine
