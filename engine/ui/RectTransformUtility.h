#pragma once

#include "engine/base/Math.h"
#include "engine/scene/RectTransform.h"

namespace Tovu::Engine {

// Conversions between screen pixels (Input's pointer, the device screen, lower-left origin) and canvas space
// (the logical screen that root canvases fill, RectTransform::RootSize). The logical screen is stretched
// over the whole device screen.
class RectTransformUtility {
public:
    // Screen pixels per canvas unit along each axis (Screen size / root size).
    static Vec2 PixelsPerUnit();
    static Vec2 ScreenToCanvas(Vec2 screenPoint);
    static Vec2 CanvasToScreen(Vec2 canvasPoint);
    // The screen point in the rectangle's local space (its pivot is the origin). Always succeeds for the
    // flat canvases of this toolkit; returns false only for a null rectangle.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                   Vec2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint);
    // The rectangle's bounds in screen pixels.
    static Rect ScreenRect(const RectTransform& rect);
};

}  // namespace Tovu::Engine
