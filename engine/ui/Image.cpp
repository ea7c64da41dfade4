/*
 * Turns a sprite and its fill settings into draw items in pixels, and reports the sprite's size to
 * the layout step. AddDrawItems prepares one base item and then takes one of two ways. A sliced
 * sprite with a border goes out as nine copies, each with its own part of the rectangle and
 * texture; anything else goes out as at most one item, fitted to the sprite's proportions if asked
 * and cut to the fill amount. Without a sprite the item carries only the rectangle and colour.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace Tovu::Engine {

void Image::set_fillAmount(float amount) {
    fillAmount_ = Clamp01(amount);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) {
        return;
    }
    // With the anchors together, sizeDelta is the size itself and no longer an addition to a
    // stretched size.
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta(sprite_->size());
}

float Image::minWidth() const {
    if (sprite_ && type_ == Type::Sliced) {
        // The corners need this much to keep their size: borders of 12 and 8 give a minimum of 20.
        return sprite_->border().left + sprite_->border().right;
    }
    return 0;
}
float Image::preferredWidth() const {
    return sprite_ ? sprite_->size().x : 0;
}
float Image::minHeight() const {
    if (sprite_ && type_ == Type::Sliced) {
        return sprite_->border().bottom + sprite_->border().top;
    }
    return 0;
}
float Image::preferredHeight() const {
    return sprite_ ? sprite_->size().y : 0;
}

Rect Image::AspectFitted(const Rect& r) const {
    // Leaving early for an empty rectangle also avoids dividing by its height below.
    if (!sprite_ || r.width <= 0 || r.height <= 0) {
        return r;
    }
    const float spriteRatio = sprite_->size().x / sprite_->size().y;
    const float rectRatio = r.width / r.height;
    Vec2 pivot = rectTransform()->pivot();
    Rect out = r;
    // The side that would overflow sets the scale, and the pivot shares out the gap. A 200 by 100
    // sprite in a 100 by 100 rectangle becomes 100 by 50, and pivot y 0.5 puts it 25 above the
    // bottom.
    if (spriteRatio > rectRatio) {
        out.height = r.width / spriteRatio;
        out.y = r.y + (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * spriteRatio;
        out.x = r.x + (r.width - out.width) * pivot.x;
    }
    return out;
}

void Image::AddDrawItems(const UiDrawContext& context) const {
    RectTransform* rt = rectTransform();
    if (!rt) {
        return;
    }
    UiDrawItem base;
    base.kind = UiDrawItem::Kind::Image;
    base.rect = context.ToPixels(rt->WorldRect());
    base.color = finalColor();
    base.sprite = sprite_;
    if (sprite_) {
        base.texture = sprite_->texture();
        base.uv = sprite_->uv();
    }

    if (type_ == Type::Sliced && sprite_ && !sprite_->border().IsZero()) {
        // Nine pieces: the corners keep their size, the edges stretch one way, the middle both ways.
        const SpriteBorder& b = sprite_->border();
        const Vec2 ppu = context.pixelsPerUnit();
        float left = b.left * ppu.x, right = b.right * ppu.x;
        float bottom = b.bottom * ppu.y, top = b.top * ppu.y;
        const Rect& r = base.rect;
        // Borders wider than the rectangle shrink in proportion, so the corners meet instead of
        // overlapping: 30 and 10 in a width of 20 become 15 and 5.
        if (left + right > r.width && left + right > 0) {
            float k = r.width / (left + right);
            left *= k;
            right *= k;
        }
        if (bottom + top > r.height && bottom + top > 0) {
            float k = r.height / (bottom + top);
            bottom *= k;
            top *= k;
        }
        const Rect uv = base.uv;
        const Vec2 size = sprite_->size();
        const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
        const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
        // Texture cuts use the unscaled border as a fraction of the sprite, so squeezed corners
        // still show their whole part of the picture. The order matches xs and ys, which lets one
        // index pick both rectangle and texture.
        const float us[4] = {uv.x, uv.x + uv.width * (b.left / size.x),
                             uv.xMax() - uv.width * (b.right / size.x), uv.xMax()};
        const float vs[4] = {uv.y, uv.y + uv.height * (b.bottom / size.y),
                             uv.yMax() - uv.height * (b.top / size.y), uv.yMax()};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                UiDrawItem piece = base;
                piece.rect = Rect(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
                piece.uv = Rect(us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]);
                context.Add(std::move(piece));
            }
        }
        // Aspect fitting and filling below never apply to the nine pieces.
        return;
    }

    // A sliced sprite without a border gets here too and is stretched as one piece.
    if (preserveAspect_ && type_ != Type::Sliced) {
        base.rect = AspectFitted(base.rect);
    }
    if (type_ == Type::Filled) {
        if (fillAmount_ <= 0) {
            return;
        }
        const float a = fillAmount_;
        switch (fillMethod_) {
            case FillMethod::Horizontal:
                // Origin 1 keeps the far end. Rectangle and texture shift by the same share, so
                // the sprite is uncovered and not squeezed, and they shift before the width is cut
                // because the shift needs the full width. A width of 200 at 0.25 starts 150 in and
                // is 50 wide.
                if (fillOrigin_ == 1) {
                    base.rect.x += base.rect.width * (1 - a);
                    base.uv.x += base.uv.width * (1 - a);
                }
                base.rect.width *= a;
                base.uv.width *= a;
                break;
            case FillMethod::Vertical:
                if (fillOrigin_ == 1) {
                    base.rect.y += base.rect.height * (1 - a);
                    base.uv.y += base.uv.height * (1 - a);
                }
                base.rect.height *= a;
                base.uv.height *= a;
                break;
            case FillMethod::Radial90:
            case FillMethod::Radial180:
            case FillMethod::Radial360:
                // A full radial fill needs no cut, so the radial fields keep their defaults.
                if (a < 1) {
                    base.radial.method = fillMethod_ == FillMethod::Radial90 ? RadialFill::Method::Radial90
                                         : fillMethod_ == FillMethod::Radial180
                                             ? RadialFill::Method::Radial180
                                             : RadialFill::Method::Radial360;
                    base.radial.amount = a;
                    // Other origins are pulled to the nearest valid one, whereas the linear fills
                    // treat everything but 1 as origin 0.
                    base.radial.origin = std::clamp(fillOrigin_, 0, 3);
                    base.radial.clockwise = fillClockwise_;
                }
                break;
        }
    }
    context.Add(std::move(base));
}

}  // namespace Tovu::Engine
