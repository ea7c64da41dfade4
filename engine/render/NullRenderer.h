#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderList.h"

namespace Tovu::Engine {

// Draws nothing: it counts frames, and what a frame would have drawn, so tests can check what reaches the
// screen and in what order. Nothing looks at a headless frame unless asked to, so by default (WhenRead) a
// frame's list is collected only when it is read: lastList() and lastFrame() collect the frame just rendered
// on first use, exactly as a real backend would have collected it at the render phase, provided the scene has
// not changed since (read them between frames). EveryFrame collects at every render phase, as a real backend
// does, and adds every frame to the totals.
class NullRenderer : public IRenderer {
public:
    enum class Collection {
        WhenRead,    // the frame's list is made on its first read; frames never read cost nothing
        EveryFrame,  // the list is made in every render phase
    };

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

    explicit NullRenderer(int width = 540, int height = 960, Collection collection = Collection::WhenRead);

    void RenderFrame() override;
    // Counts `list` as one frame.
    void Render(RenderList list);
    std::int64_t framesRendered() const override { return frames_; }
    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    Collection collection() const { return collection_; }

    // Totals of the frames collected since construction (or ResetCounts): every frame with EveryFrame, the
    // frames that were read with WhenRead. The last frame's alone (collected now if it has not been).
    const Counts& total() const;
    const Counts& lastFrame() const;
    const RenderList& lastList() const;
    // How many frame lists have been collected (RenderList::Collect) so far.
    std::int64_t listsCollected() const { return collected_; }
    void ResetCounts();

private:
    void Count(RenderList list) const;
    void CollectPending() const;

    int width_;
    int height_;
    Collection collection_;
    std::int64_t frames_ = 0;
    // The frame rendered last is still to be collected (WhenRead), at these pixels per unit.
    mutable bool pending_ = false;
    Vec2 pendingPixelsPerUnit_;
    mutable std::int64_t collected_ = 0;
    mutable Counts total_;
    mutable Counts last_;
    mutable RenderList lastList_;
};

}  // namespace Tovu::Engine
