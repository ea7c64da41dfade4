/*
 * Converts between window pixels and the logical screen. Fit computes one scale and the offsets
 * that centre the result, and the two mapping methods apply them in opposite order, so they undo
 * each other while scale is not 0.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>

namespace Tovu::Engine {

Letterbox Letterbox::Fit(Vec2 logicalSize, float windowWidth, float windowHeight) {
    Letterbox box;
    box.logicalSize = logicalSize;
    if (!(logicalSize.x > 0 && logicalSize.y > 0) || !(windowWidth > 0 && windowHeight > 0)) {
        box.scale = 1;
        box.width = logicalSize.x;
        box.height = logicalSize.y;
        return box;
    }
    // The smaller ratio fits both axes: 540x960 in 1080x1080 gives min(2, 1.125), so width 607.5
    // and offsetX 236.25.
    box.scale = std::min(windowWidth / logicalSize.x, windowHeight / logicalSize.y);
    box.width = logicalSize.x * box.scale;
    box.height = logicalSize.y * box.scale;
    box.offsetX = (windowWidth - box.width) / 2;
    box.offsetY = (windowHeight - box.height) / 2;
    return box;
}

Vec2 Letterbox::WindowToLogical(float windowX, float windowY) const {
    const float x = (windowX - offsetX) / scale;
    const float yDown = (windowY - offsetY) / scale;
    return Vec2(x, logicalSize.y - yDown);
}

Vec2 Letterbox::LogicalToWindow(Vec2 logical) const {
    return Vec2(offsetX + logical.x * scale, offsetY + (logicalSize.y - logical.y) * scale);
}

}  // namespace Tovu::Engine
