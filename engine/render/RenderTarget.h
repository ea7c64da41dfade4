#pragma once

#include "engine/base/Math.h"

namespace Tovu::Engine {

// How the logical screen (RectTransform::RootSize, what root canvases fill) maps onto a target of some
// pixel size: stretched over the whole target.
class RenderTarget {
public:
    static Vec2 PixelsPerUnit(int width, int height);
};

}  // namespace Tovu::Engine
