/*
 * Divides the target's pixel size by the root size, separately for each axis, so the two factors
 * can differ.
 */
#include "engine/render/RenderTarget.h"

#include "engine/scene/RectTransform.h"

namespace Tovu::Engine {

Vec2 RenderTarget::PixelsPerUnit(int width, int height) {
    const Vec2 root = RectTransform::RootSize();
    // The negated comparison also sends a NaN root size to the fallback.
    if (!(root.x > 0 && root.y > 0) || width <= 0 || height <= 0) {
        return Vec2(1, 1);
    }
    return Vec2(static_cast<float>(width) / root.x, static_cast<float>(height) / root.y);
}

}  // namespace Tovu::Engine
