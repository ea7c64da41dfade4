/*
 * Renders frames into an SDL surface in memory and reads the result back from that surface.
 * RenderFrame collects the scene's list and passes it to Render, which clears, lets the SdlPainter
 * draw and presents, so that the surface holds the finished picture. GetPixel, ReadPixels and
 * SavePng then work on the surface directly and see the last presented frame.
 */
#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/TtfGlyphMetrics.h"

namespace Tovu::Engine {

namespace {
// Caps the picture at 8192 x 8192 x 4 bytes, which is 256 MiB.
constexpr int kMaxSide = 8192;

// Clamps before scaling, so values outside 0..1 cannot wrap round in a byte; 0.5 gives 127.5,
// which rounds to 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f));
}
}  // namespace

struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;

    ~Impl() {
        // Teardown runs in reverse order of creation: the painter works through the renderer, and
        // the renderer draws into the surface, so each must go before what it uses. Without the
        // reset the painter would outlive both, since members are destroyed after this body.
        painter.reset();
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface) {
            SDL_FreeSurface(surface);
        }
    }
};

OffscreenRenderer::OffscreenRenderer(int width, int height)
    : impl_(std::make_unique<Impl>()), width_(width), height_(height) {
    // Throwing here or below is leak-free because impl_ is already built: its destructor runs and
    // releases whatever was created so far, skipping null pointers.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        throw ArgumentOutOfRangeException("OffscreenRenderer: the size " + std::to_string(width) + "x" +
                                          std::to_string(height) + " is not allowed");
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any platform, which GetPixel and
    // ReadPixels rely on.
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl_->surface) {
        throw InvalidOperationException(std::string("OffscreenRenderer: no picture: ") + SDL_GetError());
    }
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer) {
        throw InvalidOperationException(std::string("OffscreenRenderer: no software renderer: ") +
                                        SDL_GetError());
    }
    impl_->painter = std::make_unique<SdlPainter>(impl_->renderer);
    // Reads before the first frame give transparent black.
    SDL_memset(impl_->surface->pixels, 0, static_cast<std::size_t>(impl_->surface->pitch) * height);
    TtfGlyphMetrics::Install();
}

// Defined here because unique_ptr needs the complete Impl to delete it.
OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::RenderFrame() {
    RenderList::Options options;
    options.pixelsPerUnit = RenderTarget::PixelsPerUnit(width_, height_);
    Render(RenderList::Collect(options));
}

void OffscreenRenderer::Render(const RenderList& list) {
    SDL_Renderer* r = impl_->renderer;
    // Sets the clip and blend state afresh, so nothing from an earlier frame carries over.
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, ToByte(clearColor_.r), ToByte(clearColor_.g), ToByte(clearColor_.b),
                           ToByte(clearColor_.a));
    SDL_RenderClear(r);
    impl_->painter->Paint(list, width_, height_);
    // The software renderer draws as commands are flushed; presenting flushes them into the surface.
    SDL_RenderPresent(r);
    ++frames_;
}

Color OffscreenRenderer::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw IndexOutOfRangeException("OffscreenRenderer: the pixel (" + std::to_string(x) + ", " +
                                       std::to_string(y) + ") is outside the picture");
    }
    const SDL_Surface* s = impl_->surface;
    // Surface rows run from the top, so y is turned over: with a height of 960, y = 0 reads row
    // 959. Rows are pitch bytes apart, which may be more than width * 4.
    const auto* p = static_cast<const Uint8*>(s->pixels) +
                    static_cast<std::ptrdiff_t>(height_ - 1 - y) * s->pitch +
                    static_cast<std::ptrdiff_t>(x) * 4;
    return Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f);
}

std::shared_ptr<Texture2D> OffscreenRenderer::ReadPixels() const {
    const SDL_Surface* s = impl_->surface;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    // Copies row by row to leave out padding at the row ends; both sides start at the top, so no
    // flip is needed.
    for (int row = 0; row < height_; ++row) {
        std::memcpy(&rgba[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) * 4],
                    static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(row) * s->pitch,
                    static_cast<std::size_t>(width_) * 4);
    }
    return std::make_shared<Texture2D>(width_, height_, std::move(rgba));
}

bool OffscreenRenderer::SavePng(const std::string& path) const {
    if (IMG_SavePNG(impl_->surface, path.c_str()) != 0) {
        Console::Error("OffscreenRenderer: could not write \"" + path + "\": " + IMG_GetError());
        return false;
    }
    return true;
}

void OffscreenRenderer::InvalidateTexture(const Texture2D* texture) {
    impl_->painter->Invalidate(texture);
}

void OffscreenRenderer::set_savings(const Savings& savings) {
    SdlPainter::Options options;
    options.opaqueWithoutBlending = savings.opaqueWithoutBlending;
    options.stretchOnce = savings.stretchOnce;
    options.skipHidden = savings.skipHidden;
    impl_->painter->set_options(options);
}

OffscreenRenderer::PaintCounts OffscreenRenderer::paintCounts() const {
    const SdlPainter::Stats& stats = impl_->painter->stats();
    PaintCounts counts;
    counts.quads = stats.quads;
    counts.textureUploads = stats.textureUploads;
    counts.stretchedCopies = stats.stretchedCopies;
    counts.hiddenItems = stats.hiddenItems;
    return counts;
}

}  // namespace Tovu::Engine
