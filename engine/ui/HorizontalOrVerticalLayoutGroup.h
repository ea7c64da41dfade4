#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Tovu::Engine {

// Lays the children out in a row (horizontal) or a column (vertical), `spacing` apart. With
// childControlWidth/Height a child's size on that axis is set from its layout sizes (minimum to preferred,
// plus a share of the surplus by its flexible size); without, the child keeps its size and is only placed.
// childForceExpand gives every child a flexible size of at least 1, so the surplus is shared out (a child
// whose size is not controlled is centred in its share by the alignment). Across the other axis each child
// is aligned by childAlignment in the padded rectangle.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void set_spacing(float s) { spacing_ = s; }
    bool childControlWidth() const { return childControlWidth_; }
    void set_childControlWidth(bool on) { childControlWidth_ = on; }
    bool childControlHeight() const { return childControlHeight_; }
    void set_childControlHeight(bool on) { childControlHeight_ = on; }
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void set_childForceExpandWidth(bool on) { childForceExpandWidth_ = on; }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void set_childForceExpandHeight(bool on) { childForceExpandHeight_ = on; }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    float spacing_ = 0;
    bool childControlWidth_ = false;
    bool childControlHeight_ = false;
    bool childForceExpandWidth_ = false;
    bool childForceExpandHeight_ = false;
};

}  // namespace Tovu::Engine
