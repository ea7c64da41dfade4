#pragma once

#include "engine/scene/RectTransform.h"

namespace Tovu::Engine {

// Reads the layout sizes of an object from its enabled layout elements (see ILayoutElement). Axis 0 is the
// width, 1 the height.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    // At least the minimum size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // True when an enabled element on the object asks to be left out of layout.
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace Tovu::Engine
