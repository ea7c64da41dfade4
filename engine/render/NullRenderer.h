#pragma once

#include <cstdint>

#include "engine/render/IRenderer.h"
#include "engine/render/RenderList.h"

namespace Tovu::Engine {

// Draws nothing: it collects each frame as a real backend would and counts what it would have drawn, and
// keeps the last frame's list, so tests can check what reaches the screen and in what order.
class NullRenderer : public IRenderer {
public:
    struct Counts {
        std::int64_t images = 0;     // Image items (each nine-slice piece counts)
        std::int64_t rawImages = 0;  // RawImage items
        std::int64_t textRuns = 0;
        std::int64_t glyphs = 0;
        std::int64_t particleBatches = 0;
        std::int64_t particles = 0;
        std::int64_t clipped = 0;  // items drawn under a clip
        std::int64_t draws() const { return images + rawImages + textRuns + glyphs + particleBatches; }
    };

    explicit NullRenderer(int width = 540, int height = 960);

    void RenderFrame() override;
    // Counts `list` as one frame.
    void Render(RenderList list);
    std::int64_t framesRendered() const override { return frames_; }
    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }

    // Totals since construction (or Reset), and those of the last frame alone.
    const Counts& total() const { return total_; }
    const Counts& lastFrame() const { return last_; }
    const RenderList& lastList() const { return lastList_; }
    void ResetCounts();

private:
    int width_;
    int height_;
    std::int64_t frames_ = 0;
    Counts total_;
    Counts last_;
    RenderList lastList_;
};

}  // namespace Tovu::Engine
