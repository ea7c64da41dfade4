#pragma once

#include "engine/base/Math.h"

namespace Tovu::Engine {

// The logical screen fitted into a window with its proportions kept: scaled as large as fits and centred,
// the rest of the window left as bars. Window coordinates have their origin at the top-left corner with y
// down (as windows report them); logical ones at the lower-left with y up (as the UI expects).
struct Letterbox {
    Vec2 logicalSize{540, 960};
    float scale = 1;
    // The area the logical screen covers, in window coordinates (top-left origin).
    float offsetX = 0;
    float offsetY = 0;
    float width = 0;
    float height = 0;

    static Letterbox Fit(Vec2 logicalSize, float windowWidth, float windowHeight);

    // A window point in logical coordinates; points in the bars fall outside 0..logicalSize.
    Vec2 WindowToLogical(float windowX, float windowY) const;
    Vec2 LogicalToWindow(Vec2 logical) const;
};

}  // namespace Tovu::Engine
