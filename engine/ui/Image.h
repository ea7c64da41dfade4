#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Engine {

// Draws a sprite (or, without one, a box of its colour) over its rectangle: stretched (Simple), nine-sliced
// by the sprite's border (Sliced) or partly shown (Filled, by fillAmount along fillMethod). Its layout size
// is the sprite's native size.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; radial ones as RadialFill describes.

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void set_sprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Type type() const { return type_; }
    void set_type(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void set_fillMethod(FillMethod method) { fillMethod_ = method; }
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float amount);  // clamped into 0..1
    int fillOrigin() const { return fillOrigin_; }
    void set_fillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void set_fillClockwise(bool on) { fillClockwise_ = on; }
    // Simple and Filled: fit the sprite inside the rectangle with its own proportions.
    bool preserveAspect() const { return preserveAspect_; }
    void set_preserveAspect(bool on) { preserveAspect_ = on; }

    // The rectangle takes the sprite's native size (anchors are brought together first). No sprite: no
    // change.
    void SetNativeSize() override;
    void AddDrawItems(const UiDrawContext& context) const override;

    float minWidth() const override;
    float preferredWidth() const override;
    float minHeight() const override;
    float preferredHeight() const override;

private:
    Rect AspectFitted(const Rect& pixels) const;

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace Tovu::Engine
