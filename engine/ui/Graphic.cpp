/*
 * Combines a graphic's colour with its tint, finds its canvas and tests points against its world
 * rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"

namespace Tovu::Engine {

Color Graphic::finalColor() const {
    // Alpha multiplies too: 0.5 under a tint of 0.5 gives 0.25.
    return Color(color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a);
}

Canvas* Graphic::canvas() const {
    return gameObject() ? Canvas::NearestTo(gameObject()) : nullptr;
}

bool Graphic::Raycast(Vec2 canvasPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->WorldRect().Contains(canvasPoint);
}

}  // namespace Tovu::Engine
