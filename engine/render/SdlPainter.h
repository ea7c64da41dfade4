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
class SdlPainter {
public:
    struct Stats {
        std::int64_t quads = 0;  // textured or plain quads (images, glyphs, particles, tiles)
        std::int64_t glyphs = 0;
        std::int64_t textureUploads = 0;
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

private:
    struct CachedTexture {
        std::weak_ptr<Texture2D> owner;
        SDL_Texture* texture = nullptr;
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
    void DrawTiled(const UiDrawItem& item, SDL_Texture* texture);
    void DrawGlyph(const UiDrawItem& item, char32_t codepoint, const std::array<Vec2, 4>& corners);
    void DrawTextRun(const UiDrawItem& item);
    void DrawParticles(const ParticleBatch& batch);

    // One quad: corners lower-left, upper-left, upper-right, lower-right (target pixels, y up) with their
    // texture coordinates (lower-left origin).
    void Quad(SDL_Texture* texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv,
              SDL_Color color);
    void SetClip(const UiDrawItem& item);
    SDL_FPoint ToSdl(Vec2 p) const { return SDL_FPoint{p.x, static_cast<float>(height_) - p.y}; }

    SDL_Texture* TextureFor(const std::shared_ptr<Texture2D>& texture);
    const Glyph& GlyphFor(const std::string& font, bool bold, bool italic, int size, char32_t codepoint);
    SDL_Texture* Disc();
    void Sweep();

    SDL_Renderer* renderer_;
    int width_ = 0;
    int height_ = 0;
    bool clipOn_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    std::unordered_map<const Texture2D*, CachedTexture> textures_;
    std::map<GlyphKey, Glyph> glyphs_;
    SDL_Texture* disc_ = nullptr;
    Stats stats_;
};

}  // namespace Tovu::Engine
