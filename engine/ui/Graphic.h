#pragma once

#include "engine/base/Math.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UiDrawContext.h"

namespace Tovu::Engine {

class Canvas;

// Base of what draws on a canvas: a colour, whether the pointer can hit it, and its draw items. Needs a
// RectTransform on its object and an enabled canvas on it or above it; otherwise it draws nothing.
class Graphic : public UIBehaviour {
public:
    Color color() const { return color_; }
    virtual void set_color(Color color) { color_ = color; }
    // Whether it takes (and blocks) the pointer.
    bool raycastTarget() const { return raycastTarget_; }
    void set_raycastTarget(bool on) { raycastTarget_ = on; }
    // A multiplier over `color` that the toolkit's controls drive (a button's state tint, a toggle's check
    // mark), so that the colour game code sets stays as it set it.
    Color tint() const { return tint_; }
    void set_tint(Color tint) { tint_ = tint; }
    // color x tint.
    Color finalColor() const;

    // The nearest enabled canvas on this object or above it.
    Canvas* canvas() const;

    // Whether a point in canvas space lies on the graphic: by default, inside its rectangle.
    virtual bool Raycast(Vec2 canvasPoint) const;
    // Resizes the rectangle to the content's own size, where the content has one.
    virtual void SetNativeSize() {}

    // Appends what it draws. `context` carries the canvas groups' alpha and the clip.
    virtual void AddDrawItems(const UiDrawContext& context) const = 0;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace Tovu::Engine
