/*
 * Turns what a graphic emits into finished draw items. Begin sets the state for one graphic, and
 * each Add until the next Begin applies it.
 */
#include "engine/ui/UiDrawContext.h"

#include <algorithm>

namespace Tovu::Engine {

Rect UiDrawContext::ToPixels(const Rect& r) const {
    float x0 = r.x * pixelsPerUnit_.x, x1 = r.xMax() * pixelsPerUnit_.x;
    float y0 = r.y * pixelsPerUnit_.y, y1 = r.yMax() * pixelsPerUnit_.y;
    // Taking the smaller edge and the absolute distance keeps the size positive even if a
    // rectangle or scale is negative.
    return Rect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

void UiDrawContext::Begin(const Graphic* source, float groupAlpha, bool clipped, const Rect& canvasClip,
                          int layerValue, int order) {
    source_ = source;
    groupAlpha_ = groupAlpha;
    clipped_ = clipped;
    clip_ = clipped ? ToPixels(canvasClip) : Rect();
    layerValue_ = layerValue;
    order_ = order;
}

void UiDrawContext::Add(UiDrawItem item) const {
    item.color.a *= groupAlpha_;
    // Tested after the group alpha is multiplied in, so an opaque item in a fully transparent
    // group is dropped too.
    if (!keepInvisible_ && (item.color.a <= 0 || item.rect.width <= 0 || item.rect.height <= 0)) {
        return;
    }
    if (clipped_) {
        if (!keepInvisible_ && !item.rect.Overlaps(clip_)) {
            return;
        }
        item.clipped = true;
        // The item keeps its full rectangle; cutting it to the clip is left to the renderer.
        item.clip = clip_;
    }
    item.source = source_;
    item.sortingLayerValue = layerValue_;
    item.sortingOrder = order_;
    out_->push_back(std::move(item));
}

}  // namespace Tovu::Engine
