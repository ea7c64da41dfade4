#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/data/Texture2D.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderList.h"

namespace Tovu::Engine {

// Draws frames into an RGBA picture in memory with SDL's software renderer (no display needed) and writes
// it as PNG: for snapshots of the running game and for tests that check pixels. The logical screen is
// stretched over the whole picture. Making one installs the real glyph metrics (TtfGlyphMetrics), so labels
// lay out as they are drawn. Throws InvalidOperationException when SDL cannot make the picture.
class OffscreenRenderer : public IRenderer {
public:
    explicit OffscreenRenderer(int width = 540, int height = 960);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    void RenderFrame() override;
    // Clears to clearColor and draws `list` (in this picture's pixels).
    void Render(const RenderList& list);
    std::int64_t framesRendered() const override { return frames_; }
    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }

    Color clearColor() const { return clearColor_; }
    void set_clearColor(Color color) { clearColor_ = color; }

    // A pixel of the last frame, x from the left and y from the bottom (the UI's convention); channels in
    // 0..1. Throws IndexOutOfRangeException outside the picture.
    Color GetPixel(int x, int y) const;
    // The last frame as a texture (rows from the top, as Texture2D keeps them).
    std::shared_ptr<Texture2D> ReadPixels() const;
    // Writes the last frame as a PNG file; false (with an error line) when it cannot.
    bool SavePng(const std::string& path) const;

    // Uploads the texture again at its next use (after its pixels were changed in place).
    void InvalidateTexture(const Texture2D* texture);

    // What the painter saves on each frame without changing a pixel (SdlPainter says how); all on unless
    // set, and each can be turned off to compare pictures or costs.
    struct Savings {
        bool opaqueWithoutBlending = true;
        bool stretchOnce = true;
        bool skipHidden = true;
    };
    void set_savings(const Savings& savings);
    // The painter's counts since this renderer was made.
    struct PaintCounts {
        std::int64_t quads = 0;
        std::int64_t textureUploads = 0;
        std::int64_t stretchedCopies = 0;
        std::int64_t hiddenItems = 0;
    };
    PaintCounts paintCounts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_;
    int height_;
    std::int64_t frames_ = 0;
    Color clearColor_ = Color::Black();
};

}  // namespace Tovu::Engine
