#include "engine/render/NullRenderer.h"

#include "engine/render/RenderTarget.h"

namespace Tovu::Engine {

NullRenderer::NullRenderer(int width, int height) : width_(width), height_(height) {}

void NullRenderer::RenderFrame() {
    RenderList::Options options;
    options.pixelsPerUnit = RenderTarget::PixelsPerUnit(width_, height_);
    Render(RenderList::Collect(options));
}

void NullRenderer::Render(RenderList list) {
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
    lastList_ = std::move(list);
    ++frames_;
}

void NullRenderer::ResetCounts() {
    total_ = {};
    last_ = {};
    frames_ = 0;
}

}  // namespace Tovu::Engine
