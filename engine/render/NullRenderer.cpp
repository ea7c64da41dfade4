/*
 * Turns rendered frames into counts without drawing. RenderFrame marks a frame as pending, and
 * CollectPending builds its list at once or on the first read, then hands it to Count. Count fills
 * the last frame's figures, adds them to the totals and keeps the list. The reading methods are
 * const, so the state they fill in is mutable.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/RenderTarget.h"

namespace Tovu::Engine {

NullRenderer::NullRenderer(int width, int height, Collection collection)
    : width_(width), height_(height), collection_(collection) {}

void NullRenderer::RenderFrame() {
    ++frames_;
    // Stored with the frame, so a late collection uses the value from the render phase.
    pendingPixelsPerUnit_ = RenderTarget::PixelsPerUnit(width_, height_);
    pending_ = true;
    if (collection_ == Collection::EveryFrame) {
        CollectPending();
    }
}

void NullRenderer::CollectPending() const {
    if (!pending_) {
        return;
    }
    pending_ = false;
    RenderList::Options options;
    options.pixelsPerUnit = pendingPixelsPerUnit_;
    ++collected_;
    Count(RenderList::Collect(options));
}

void NullRenderer::Render(RenderList list) {
    // Drops a frame still waiting from RenderFrame; a later read must not collect it over this
    // list.
    pending_ = false;
    Count(std::move(list));
    ++frames_;
}

void NullRenderer::Count(RenderList list) const {
    Counts c;
    for (const RenderList::Step& step : list.steps) {
        if (step.kind == RenderList::Step::Kind::Particles) {
            ++c.particleBatches;
            c.particles += static_cast<std::int64_t>(list.particles[step.index].particles.size());
            continue;
        }
        const UiDrawItem& item = list.items[step.index];
        switch (item.kind) {
            case UiDrawItem::Kind::Image:
                ++c.images;
                break;
            case UiDrawItem::Kind::RawImage:
                ++c.rawImages;
                break;
            case UiDrawItem::Kind::TextRun:
                ++c.textRuns;
                break;
            case UiDrawItem::Kind::Glyph:
                ++c.glyphs;
                break;
        }
        if (item.clipped) {
            ++c.clipped;
        }
    }
    last_ = c;
    total_.images += c.images;
    total_.rawImages += c.rawImages;
    total_.textRuns += c.textRuns;
    total_.glyphs += c.glyphs;
    total_.particleBatches += c.particleBatches;
    total_.particles += c.particles;
    total_.clipped += c.clipped;
    // The move comes last because the loop above reads the list.
    lastList_ = std::move(list);
}

const NullRenderer::Counts& NullRenderer::total() const {
    CollectPending();
    return total_;
}

const NullRenderer::Counts& NullRenderer::lastFrame() const {
    CollectPending();
    return last_;
}

const RenderList& NullRenderer::lastList() const {
    CollectPending();
    return lastList_;
}

void NullRenderer::ResetCounts() {
    total_ = {};
    last_ = {};
    frames_ = 0;
    collected_ = 0;
    // A frame not yet read is forgotten too, so the next read returns zeros; lastList_ keeps its
    // contents.
    pending_ = false;
}

}  // namespace Tovu::Engine
