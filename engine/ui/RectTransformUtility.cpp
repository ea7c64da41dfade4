/*
 * Converts points and rectangles between device pixels and canvas units with one scale factor per
 * axis, worked out anew from the screen and root sizes on each call.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/device/Screen.h"

namespace Tovu::Engine {

Vec2 RectTransformUtility::PixelsPerUnit() {
    const Vec2 root = RectTransform::RootSize();
    // A 1920 by 1080 screen over a 960 by 540 root gives 2 on both axes, so canvas (10, 20) is
    // pixel (20, 40).
    return Vec2(static_cast<float>(Screen::width()) / root.x, static_cast<float>(Screen::height()) / root.y);
}

Vec2 RectTransformUtility::ScreenToCanvas(Vec2 p) {
    const Vec2 ppu = PixelsPerUnit();
    return Vec2(p.x / ppu.x, p.y / ppu.y);
}

Vec2 RectTransformUtility::CanvasToScreen(Vec2 p) {
    return p.Scale(PixelsPerUnit());
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                              Vec2& localPoint) {
    if (!rect) {
        return false;
    }
    // The null return above leaves localPoint as the caller had it.
    localPoint = rect->InverseTransformPoint(Vec3(ScreenToCanvas(screenPoint))).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint) {
    return rect && rect->WorldRect().Contains(ScreenToCanvas(screenPoint));
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect) {
    const Rect w = rect.WorldRect();
    const Vec2 ppu = PixelsPerUnit();
    return Rect(w.x * ppu.x, w.y * ppu.y, w.width * ppu.x, w.height * ppu.y);
}

}  // namespace Tovu::Engine
