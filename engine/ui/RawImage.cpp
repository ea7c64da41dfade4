/*
 * Fits a raw image's rectangle to its texture and hands the image over for drawing as one item in
 * pixels.
 */
#include "engine/ui/RawImage.h"

#include <cmath>

namespace Tovu::Engine {

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) {
        return;
    }
    // With both anchors at one point sizeDelta is the size itself: a 256 x 128 texture with uv
    // size 0.5 x 1 gives 128 x 128.
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta(Vec2(std::round(static_cast<float>(texture_->width()) * uvRect_.width),
                           std::round(static_cast<float>(texture_->height()) * uvRect_.height)));
}

void RawImage::AddDrawItems(const UiDrawContext& context) const {
    RectTransform* rt = rectTransform();
    if (!rt) {
        return;
    }
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::RawImage;
    item.rect = context.ToPixels(rt->WorldRect());
    item.color = finalColor();
    item.texture = texture_;
    item.uv = uvRect_;
    context.Add(std::move(item));
}

}  // namespace Tovu::Engine
