#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/data/Texture2D.h"
#include "engine/render/RenderList.h"

namespace Tovu::Engine {

// Draws a RenderList with an SDL_Renderer, into its current viewport: UI items are in target pixels with a
// lower-left origin and y up, flipped here to SDL's rows from the top. Images and raw images are textured
// quads (uv repeats by tiling; radial fills as fans), glyphs are SDL2_ttf bitmaps mapped onto each
// character's quad (so moved or scaled characters draw where the text effect put them), particles are soft
// discs. Textures uploaded from Texture2D and rendered glyphs are kept between frames; a Texture2D that has
// gone is dropped at the end of the next frame. Used by the offscreen and window renderers; the renderer
// must outlive it. Main thread only.
//
// SDL's software renderer spends a frame's time stretching and blending textures, so the painter saves what
// it can without changing a pixel (the pixel tests hold every saving to the picture drawn without it):
// - a texture with no translucent pixel, drawn with a tint alpha of 1, is copied rather than blended (known
//   once, when it is uploaded);
// - a texture stretched to the same pixel size in two frames running is stretched once and the stretched
//   copy kept while it is drawn at that size every frame (dropped with its texture, at an invalidation, or
//   when a frame does not draw it at that size); copies that a clip would cut, flips and radial fills are
//   stretched as before, because SDL would sample them differently;
// - an item that a later opaque rectangle hides entirely (no rotation, inside that rectangle's clip) is not
//   drawn.
// The last two only with SDL's software renderer, which the offscreen renderer and a window without a GPU
// use; copying opaque textures holds for every renderer.
class SdlPainter {
public:
    // Each saving can be turned off, to compare pictures or costs with and without it.
    struct Options {
        bool opaqueWithoutBlending = true;
        bool stretchOnce = true;
        bool skipHidden = true;
    };
    struct Stats {
        std::int64_t quads = 0;  // textured or plain quads (images, glyphs, particles, tiles)
        std::int64_t glyphs = 0;
        std::int64_t textureUploads = 0;
        std::int64_t stretchedCopies = 0;  // stretched copies of textures made and kept
        std::int64_t hiddenItems = 0;      // items not drawn because a later opaque one covers them
    };

    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Draws `list` into the viewport, which is `width` x `height` pixels. Does not clear or present.
    void Paint(const RenderList& list, int width, int height);

    // Uploads the texture again at its next use (after its pixels were changed in place).
    void Invalidate(const Texture2D* texture);
    const Stats& stats() const { return stats_; }
    const Options& options() const { return options_; }
    void set_options(const Options& options);

private:
    // A copy of (part of) a texture stretched to one pixel size.
    struct StretchKey {
        int srcX, srcY, srcW, srcH, width, height;
        bool operator<(const StretchKey& o) const {
            return std::tie(srcX, srcY, srcW, srcH, width, height) <
                   std::tie(o.srcX, o.srcY, o.srcW, o.srcH, o.width, o.height);
        }
    };
    struct Stretched {
        SDL_Texture* texture = nullptr;  // null until it was asked for in two frames running
        std::int64_t lastFrame = -1;     // frames count from 1
    };
    struct CachedTexture {
        std::weak_ptr<Texture2D> owner;
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // every pixel's alpha is 255
        std::map<StretchKey, Stretched> stretched;
    };
    struct Glyph {
        SDL_Texture* texture = nullptr;  // null: nothing to draw (blank, or the font is missing)
        int width = 0;
        int height = 0;
        float penX = 0;      // the pen's position in the bitmap, from its left edge
        float baseline = 0;  // the baseline's row, from the bitmap's top
    };
    using GlyphKey = std::tuple<std::string, bool, bool, int, char32_t>;

    void DrawItem(const UiDrawItem& item);
    void DrawImage(const UiDrawItem& item);
    void DrawRadial(const UiDrawItem& item, SDL_Texture* texture);
    void DrawTiled(const UiDrawItem& item, CachedTexture* texture);
    void DrawGlyph(const UiDrawItem& item, char32_t codepoint, const std::array<Vec2, 4>& corners);
    void DrawTextRun(const UiDrawItem& item);
    void DrawParticles(const ParticleBatch& batch);

    // One quad: corners lower-left, upper-left, upper-right, lower-right (target pixels, y up) with their
    // texture coordinates (lower-left origin).
    // `cached` is the entry of `texture` when it came from a Texture2D.
    void Quad(SDL_Texture* texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv,
              SDL_Color color, CachedTexture* cached = nullptr);
    // The stretched copy to draw instead of `src` of `cached` into `dst`, or null to stretch as SDL does.
    SDL_Texture* StretchedFor(CachedTexture& cached, const SDL_Rect& src, const SDL_FRect& dst);
    // Marks the UI items that later opaque items hide (hidden_[i] for items[i]).
    void FindHidden(const RenderList& list);
    void SetClip(const UiDrawItem& item);
    SDL_FPoint ToSdl(Vec2 p) const { return SDL_FPoint{p.x, static_cast<float>(height_) - p.y}; }

    CachedTexture* TextureFor(const std::shared_ptr<Texture2D>& texture);
    const Glyph& GlyphFor(const std::string& font, bool bold, bool italic, int size, char32_t codepoint);
    SDL_Texture* Disc();
    void Sweep();
    // Counts the stretched copies of `entry` out of the budget; Release destroys them and its texture.
    void ReleaseStretched(CachedTexture& entry);
    static void Release(CachedTexture& entry);

    SDL_Renderer* renderer_;
    int width_ = 0;
    int height_ = 0;
    bool clipOn_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    std::unordered_map<const Texture2D*, CachedTexture> textures_;
    std::map<GlyphKey, Glyph> glyphs_;
    SDL_Texture* disc_ = nullptr;
    Options options_;
    Stats stats_;
    std::int64_t frame_ = 0;
    // Where SDL draws this frame: the viewport within the output, and the output's size (pixels).
    SDL_Rect viewport_{0, 0, 0, 0};
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    // Stretching once and skipping hidden items reckon with where SDL's software renderer puts pixels (it
    // cuts fractions off, and stretches by its own sampling); a GPU renderer places and samples its own way.
    bool software_ = false;
    bool unscaled_ = true;  // no renderer scale: copies land where the painter computes
    std::int64_t stretchedPixels_ = 0;
    std::vector<bool> hidden_;
};

}  // namespace Tovu::Engine
