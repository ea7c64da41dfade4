/*
 * Draws a list of UI items and particle batches through an SDL renderer, turning coordinates that
 * grow upward into SDL's rows from the top. Paint reads the renderer's state, finds items buried
 * under later opaque ones, then draws the steps in list order. Upright and turned images and
 * glyphs end in Quad, which uses plain copies for upright rectangles and triangles for the rest.
 * Pictures, stretched copies, glyphs and a particle disc stay cached as textures between frames. A
 * frame counter marks the copies in use, and a closing sweep drops the others along with pictures
 * that are gone.
 */
#include "engine/render/SdlPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Console.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RadialFillShape.h"
#include "engine/ui/GlyphMetrics.h"
#include "engine/ui/Utf8.h"

namespace Tovu::Engine {

namespace {
// Rendered glyphs kept before the cache starts afresh (text effects that scale glyphs make many sizes).
constexpr std::size_t kMaxGlyphs = 4096;
// Tiles of a repeating texture drawn before the rest is left out (a uv rectangle of absurd size).
constexpr int kMaxTiles = 1024;
constexpr int kDiscSize = 64;
// Positions beyond this many pixels from the target are faults (SDL turns positions into integers).
constexpr float kFarthestPixel = 1e6f;
// Stretched copies kept at most, in pixels over all textures (about 16 full 540 x 960 screens); beyond it
// textures are stretched on every draw again.
constexpr std::int64_t kMaxStretchedPixels = 16 * 540 * 960;
// SDL stretches nothing wider or taller than this.
constexpr int kMaxStretchSide = 65535;
// Opaque rectangles remembered while looking for the items they hide (the largest are kept).
constexpr std::size_t kMaxCovers = 16;

// Infinite and NaN values become 0 before the clamp, because rounding them to an integer has no
// defined result. A value of 0.5 gives 127.5, which rounds to 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(std::isfinite(v) ? v : 0.f) * 255.f));
}

SDL_Color SdlColor(const Color& c) {
    return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// The order is bottom left, top left, top right, bottom right, with y growing upward. Quad and the
// glyph code rely on it: corners 0 and 3 form the bottom edge, 1 and 2 the top edge.
std::array<Vec2, 4> Corners(const Rect& r) {
    return {Vec2(r.x, r.y), Vec2(r.x, r.yMax()), Vec2(r.xMax(), r.yMax()), Vec2(r.xMax(), r.y)};
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// An image item that carries its own corners off the axes (a turned attachment): it is drawn over those
// corners, not over its rectangle. Items that leave the corners unset, or set them upright, draw as before.
bool Turned(const UiDrawItem& item) {
    if (item.kind != UiDrawItem::Kind::Image && item.kind != UiDrawItem::Kind::RawImage) {
        return false;
    }
    const auto& c = item.corners;
    if (std::all_of(c.begin(), c.end(), [](Vec2 p) { return p.x == 0 && p.y == 0; })) {
        return false;
    }
    return !(c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y);
}

// Blank characters have nothing to draw, so no glyph is rendered or cached for them. A text run
// still moves on by their width.
bool IsBlank(char32_t c) {
    return c < 0x20 || c == ' ' || c == 0xA0 || c == 0x3000 || c == 0x7F;
}

// An empty inner rectangle counts as contained in anything. In FindHidden this lets an item that
// reaches no pixel be skipped as soon as there is one cover to test it against.
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.w <= 0 || inner.h <= 0 ||
           (inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
            inner.y + inner.h <= outer.y + outer.h);
}

// Rectangles that do not meet give a size of zero, never a negative one: x ranges 0 to 10 and 20
// to 25 give x 20 and width max(0, 10 - 20) = 0.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The clip rectangle of an item as SetClip gives it to SDL (rows from the top).
SDL_Rect ClipRect(const Rect& clip, int height) {
    const int x0 = static_cast<int>(std::lround(clip.x));
    const int x1 = static_cast<int>(std::lround(clip.xMax()));
    const int y0 = static_cast<int>(std::lround(static_cast<float>(height) - clip.yMax()));
    const int y1 = static_cast<int>(std::lround(static_cast<float>(height) - clip.y));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// True if the range runs upward and stays within one repeat of the texture. 0 to 1 and 1 to 2
// pass; 0.25 to 1.25 crosses a border and fails, since 0 + 1 is less than 2. A mirrored range,
// where hi is below lo, fails too.
bool OneTile(float lo, float hi) {
    return hi > lo && std::floor(lo) + 1 >= std::ceil(hi);
}
}  // namespace

// If the renderer's info cannot be read it is taken as not being a software one, which turns off
// both stretched copies and the search for hidden items. The renderer is borrowed and is not
// destroyed here.
SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The textures belong to the renderer, and SDL frees them along with it, so the painter has to be
// destroyed before the renderer is.
SdlPainter::~SdlPainter() {
    for (auto& [key, entry] : textures_) {
        Release(entry);
    }
    for (auto& [key, glyph] : glyphs_) {
        if (glyph.texture) {
            SDL_DestroyTexture(glyph.texture);
        }
    }
    if (disc_) {
        SDL_DestroyTexture(disc_);
    }
}

// Turning stretchOnce off frees the stretched copies at once. Each one takes its pixels off the
// running total, which would otherwise stay too high and use up the budget if the option came back
// on.
void SdlPainter::set_options(const Options& options) {
    options_ = options;
    if (!options_.stretchOnce) {
        for (auto& [key, entry] : textures_) {
            for (auto& [size, copy] : entry.stretched) {
                if (copy.texture) {
                    SDL_DestroyTexture(copy.texture);
                    stretchedPixels_ -= static_cast<std::int64_t>(size.width) * size.height;
                }
            }
            entry.stretched.clear();
        }
    }
}

// Frees the textures without touching stretchedPixels_. Where the painter lives on,
// ReleaseStretched must run first, since it reads the map that is cleared here.
void SdlPainter::Release(CachedTexture& entry) {
    for (auto& [size, copy] : entry.stretched) {
        if (copy.texture) {
            SDL_DestroyTexture(copy.texture);
        }
    }
    entry.stretched.clear();
    if (entry.texture) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
}

// The size, viewport and scale have to be stored before FindHidden and the drawing calls, which
// all work from these fields. The y flip uses the height passed in, not the renderer's output
// size.
void SdlPainter::Paint(const RenderList& list, int width, int height) {
    width_ = width;
    height_ = height;
    ++frame_;
    SDL_RenderGetViewport(renderer_, &viewport_);
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_) != 0) {
        // With both sizes at zero, StretchedFor takes every rectangle as reaching out of the
        // output.
        outputWidth_ = outputHeight_ = 0;
    }
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // The pixel arithmetic of the stretched copies and of the hidden search holds only while one
    // unit is one pixel, so any other render scale switches both off.
    unscaled_ = scaleX == 1 && scaleY == 1;
    FindHidden(list);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // SDL's clip and clipOn_ are reset together. SetClip skips calls based on the remembered
    // state, so a clip left over from elsewhere would otherwise go unnoticed.
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    for (const RenderList::Step& step : list.steps) {
        if (step.kind == RenderList::Step::Kind::Particles) {
            if (step.index < list.particles.size()) {
                // Particles carry no clip, so the one left by the item before them is lifted.
                if (clipOn_) {
                    SDL_RenderSetClipRect(renderer_, nullptr);
                    clipOn_ = false;
                }
                DrawParticles(list.particles[step.index]);
            }
            continue;
        }
        if (step.index < list.items.size() && !hidden_[step.index]) {
            DrawItem(list.items[step.index]);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    // This comes after the drawing because copies used in this frame are marked only as they are
    // drawn.
    Sweep();
}

// Drops everything made from the picture, so its next use uploads the pixels again and works out
// afresh whether it is opaque. This is needed after its pixels change, as the cache does not look
// at them again on its own.
void SdlPainter::Invalidate(const Texture2D* texture) {
    auto it = textures_.find(texture);
    if (it != textures_.end()) {
        ReleaseStretched(it->second);
        Release(it->second);
        textures_.erase(it);
    }
}

// Calls SDL only when the clip differs from the one in force, so a row of items sharing one clip
// sets it once.
void SdlPainter::SetClip(const UiDrawItem& item) {
    if (!item.clipped) {
        if (clipOn_) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipOn_ = false;
        }
        return;
    }
    const SDL_Rect r = ClipRect(item.clip, height_);
    if (!clipOn_ || r.x != clip_.x || r.y != clip_.y || r.w != clip_.w || r.h != clip_.h) {
        SDL_RenderSetClipRect(renderer_, &r);
        clip_ = r;
        clipOn_ = true;
    }
}

void SdlPainter::DrawItem(const UiDrawItem& item) {
    if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0 || !item.rect.Overlaps(item.clip))) {
        return;  // clipped away entirely
    }
    SetClip(item);
    // A clip narrower than a pixel can round to nothing: x from 0.1 to 0.4 gives both edges at 0.
    // The float test above lets such a clip through.
    if (item.clipped && (clip_.w == 0 || clip_.h == 0)) {
        return;
    }
    switch (item.kind) {
        case UiDrawItem::Kind::Image:
            DrawImage(item);
            break;
        case UiDrawItem::Kind::RawImage:
            if (item.texture) {
                if (CachedTexture* texture = TextureFor(item.texture); texture && texture->texture) {
                    if (Turned(item)) {
                        Quad(texture->texture, item.corners, Corners(item.uv), SdlColor(item.color), texture);
                    } else {
                        DrawTiled(item, texture);
                    }
                }
            }
            break;
        case UiDrawItem::Kind::TextRun:
            DrawTextRun(item);
            break;
        case UiDrawItem::Kind::Glyph:
            DrawGlyph(item, item.codepoint, item.corners);
            break;
    }
}

// The cases are tried in order: a partial radial fill, a turned picture, a plain coloured box when
// there is no texture, and last the tiled path. A radial amount of 1 or more is a full picture and
// takes the ordinary route.
void SdlPainter::DrawImage(const UiDrawItem& item) {
    CachedTexture* texture = item.texture ? TextureFor(item.texture) : nullptr;
    if (item.texture && (!texture || !texture->texture)) {
        return;  // a picture that could not be uploaded draws nothing rather than a box
    }
    if (item.radial.method != RadialFill::Method::None && item.radial.amount < 1) {
        DrawRadial(item, texture ? texture->texture : nullptr);
        return;
    }
    if (Turned(item)) {
        Quad(texture ? texture->texture : nullptr, item.corners, Corners(item.uv), SdlColor(item.color),
             texture);
        return;
    }
    if (!texture) {
        Quad(nullptr, Corners(item.rect), {}, SdlColor(item.color));
        return;
    }
    DrawTiled(item, texture);
}

// The fan's points are fractions of the item's rectangle, and the same fraction is applied to the
// uv rectangle, so the picture stays in place while the fill uncovers it. Fewer than three points
// make no triangle, and one broken corner drops the whole item.
void SdlPainter::DrawRadial(const UiDrawItem& item, SDL_Texture* texture) {
    const std::vector<Vec2> fan = RadialFillShape::Fan(item.radial);
    const std::array<Vec2, 4> bounds = Corners(item.rect);
    if (fan.size() < 3 || !std::all_of(bounds.begin(), bounds.end(), [](Vec2 p) {
            return Finite(p) && std::abs(p.x) < kFarthestPixel && std::abs(p.y) < kFarthestPixel;
        })) {
        return;
    }
    const SDL_Color color = SdlColor(item.color);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(fan.size());
    for (Vec2 f : fan) {
        const Vec2 p(item.rect.x + f.x * item.rect.width, item.rect.y + f.y * item.rect.height);
        const Vec2 uv(item.uv.x + f.x * item.uv.width, item.uv.y + f.y * item.uv.height);
        // The texture coordinate is flipped because uv counts from the bottom and SDL's rows from
        // the top.
        vertices.push_back(SDL_Vertex{ToSdl(p), color, SDL_FPoint{uv.x, 1 - uv.y}});
    }
    std::vector<int> indices;
    // All triangles share point 0, so n points give n - 2 of them: five points give (0,1,2),
    // (0,2,3) and (0,3,4).
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // The colour is already in the vertices. Quad leaves its own tint and alpha on the
        // texture, and these would be multiplied in as well if they were not reset.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    ++stats_.quads;
}

// Cuts the uv range at whole numbers and draws one quad per repeat. For u from -0.25 to 1.25 over
// 300 pixels, i runs from -1 to 1 and the pieces are 50, 200 and 50 pixels wide, with local u of
// 0.75 to 1, 0 to 1 and 0 to 0.25. An ordinary 0 to 1 range gives a single quad.
void SdlPainter::DrawTiled(const UiDrawItem& item, CachedTexture* texture) {
    if (!texture || !texture->texture) {
        return;
    }
    const Rect& r = item.rect;
    const Rect& uv = item.uv;
    if (uv.width == 0 || uv.height == 0 || !std::isfinite(uv.width) || !std::isfinite(uv.height) ||
        !std::isfinite(uv.x) || !std::isfinite(uv.y)) {
        return;
    }
    const SDL_Color color = SdlColor(item.color);
    const float uLo = std::min(uv.x, uv.xMax()), uHi = std::max(uv.x, uv.xMax());
    const float vLo = std::min(uv.y, uv.yMax()), vHi = std::max(uv.y, uv.yMax());
    constexpr float kFarthest = 1e6f;  // texture coordinates beyond this are a fault, not a scroll position
    if (std::max({std::abs(uLo), std::abs(uHi), std::abs(vLo), std::abs(vHi)}) > kFarthest) {
        return;
    }
    const int i0 = static_cast<int>(std::floor(uLo)), i1 = static_cast<int>(std::ceil(uHi));
    const int j0 = static_cast<int>(std::floor(vLo)), j1 = static_cast<int>(std::ceil(vHi));
    // The division uses the signed width, so a mirrored uv range puts the lower u at the
    // right-hand side. Quad sees the reversed corners and turns them into a flip.
    auto xAt = [&](float u) { return r.x + (u - uv.x) / uv.width * r.width; };
    auto yAt = [&](float v) { return r.y + (v - uv.y) / uv.height * r.height; };
    int tiles = 0;
    for (int j = j0; j < j1; ++j) {
        const float sv0 = std::max(vLo, static_cast<float>(j)),
                    sv1 = std::min(vHi, static_cast<float>(j + 1));
        // Rounding can push an end just past a whole number, such as 1.0000001, and add a tile of
        // almost no size. Such slivers are skipped here, and likewise across.
        if (sv1 - sv0 < 1e-6f) {
            continue;
        }
        for (int i = i0; i < i1; ++i) {
            const float su0 = std::max(uLo, static_cast<float>(i)),
                        su1 = std::min(uHi, static_cast<float>(i + 1));
            if (su1 - su0 < 1e-6f) {
                continue;
            }
            // The count runs over all rows, so the limit applies to the whole item; the tiles
            // drawn up to then stay.
            if (++tiles > kMaxTiles) {
                return;
            }
            const float fi = static_cast<float>(i), fj = static_cast<float>(j);
            Quad(texture->texture,
                 {Vec2(xAt(su0), yAt(sv0)), Vec2(xAt(su0), yAt(sv1)), Vec2(xAt(su1), yAt(sv1)),
                  Vec2(xAt(su1), yAt(sv0))},
                 {Vec2(su0 - fi, sv0 - fj), Vec2(su0 - fi, sv1 - fj), Vec2(su1 - fi, sv1 - fj),
                  Vec2(su1 - fi, sv0 - fj)},
                 color, texture);
        }
    }
}

// Maps the glyph's bitmap from font space into the box given by the corners, so a box that is
// moved, scaled or turned takes the character with it. The bitmap is rendered at a whole pixel
// size within the font library's range, and the metrics are asked for at that same size so that
// bitmap and box agree.
void SdlPainter::DrawGlyph(const UiDrawItem& item, char32_t codepoint, const std::array<Vec2, 4>& c) {
    if (IsBlank(codepoint) || !(item.fontSize > 0) || !std::isfinite(item.fontSize)) {
        return;
    }
    for (const Vec2& v : c) {
        if (!Finite(v)) {
            return;
        }
    }
    const int size = std::clamp(static_cast<int>(std::lround(item.fontSize)), FontLibrary::kMinPixelSize,
                                FontLibrary::kMaxPixelSize);
    // The reference points into the glyph cache and holds only until a later GlyphFor call empties
    // it, so it must not be kept past this character.
    const Glyph& g = GlyphFor(item.font, item.bold, item.italic, size, codepoint);
    if (!g.texture) {
        return;
    }
    // The character's layout box at this size: the pen advance across, descent to ascent up. The corners
    // are where the layout (or a text effect) put that box; the bitmap sits in the box as the font places
    // it, and is carried along when the corners move.
    const IGlyphMetrics& metrics = GlyphMetrics::Current();
    const float fs = static_cast<float>(size);
    float advance = metrics.Advance(item.font, codepoint, fs, item.bold);
    const float ascent = metrics.Ascent(item.font, fs);
    const float descent = metrics.Descent(item.font, fs);
    // A character without an advance would make the division below fail, so the width of its
    // bitmap stands in. Writing the test as a negation catches NaN as well.
    if (!(advance > 0)) {
        advance = static_cast<float>(g.width);
    }
    if (!(ascent - descent > 0) || !(advance > 0)) {
        return;
    }
    // Here u counts pixels from the pen and v pixels above the baseline. With an advance of 20, an
    // ascent of 30 and a descent of -10, at(10, 10) gives fx = 0.5 and fy = 20 / 40 = 0.5, the
    // middle of the box, while the baseline v = 0 lies a quarter of the way up.
    auto at = [&](float u, float v) {
        const float fx = u / advance;
        const float fy = (v - descent) / (ascent - descent);
        const Vec2 bottom = Vec2::Lerp(c[0], c[3], fx);
        const Vec2 top = Vec2::Lerp(c[1], c[2], fx);
        return Vec2::Lerp(bottom, top, fy);
    };
    // The bitmap's edges are measured from the pen and the baseline, so a part left of the pen
    // gets a negative u.
    const float left = -g.penX, right = static_cast<float>(g.width) - g.penX;
    const float top = g.baseline, bottom = g.baseline - static_cast<float>(g.height);
    Quad(g.texture, {at(left, bottom), at(left, top), at(right, top), at(right, bottom)},
         {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}, SdlColor(item.color));
    ++stats_.glyphs;
}

// The advances are added up first, then each character gets its share of the box. Advances of 10,
// 20 and 10 in a box 80 wide give k = 2 and widths of 20, 40 and 20. A run without any advance is
// dropped, as there would be nothing to divide by.
void SdlPainter::DrawTextRun(const UiDrawItem& item) {
    if (!(item.fontSize > 0) || item.text.empty()) {
        return;
    }
    const IGlyphMetrics& metrics = GlyphMetrics::Current();
    const std::vector<char32_t> codepoints = Utf8::Decode(item.text);
    std::vector<float> advances;
    advances.reserve(codepoints.size());
    float total = 0;
    for (char32_t cp : codepoints) {
        advances.push_back(metrics.Advance(item.font, cp, item.fontSize, item.bold));
        total += advances.back();
    }
    if (!(total > 0)) {
        return;
    }
    // The run's box is where the layout put it; its characters share it by their advances.
    const float k = item.rect.width / total;
    float x = item.rect.x;
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        const float w = advances[i] * k;
        const Rect box(x, item.rect.y, w, item.rect.height);
        DrawGlyph(item, codepoints[i], Corners(box));
        x += w;
    }
}

// Gathers the whole batch into one geometry call. If the disc texture could not be made, SDL draws
// the same squares in their plain colours.
void SdlPainter::DrawParticles(const ParticleBatch& batch) {
    SDL_Texture* disc = Disc();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(batch.particles.size() * 4);
    indices.reserve(batch.particles.size() * 6);
    for (const ParticleSprite& p : batch.particles) {
        if (!Finite(p.center) || !(p.size > 0) || !(p.size < kFarthestPixel) ||
            std::abs(p.center.x) > kFarthestPixel || std::abs(p.center.y) > kFarthestPixel) {
            continue;
        }
        const float h = p.size / 2;
        const SDL_Color color = SdlColor(p.color);
        // Taken from the vertices pushed so far and not from the particle's index, because skipped
        // particles push none. The second one drawn has base 4 and the indices 4, 5, 6, 4, 6, 7.
        const int base = static_cast<int>(vertices.size());
        vertices.push_back(SDL_Vertex{ToSdl(Vec2(p.center.x - h, p.center.y - h)), color, SDL_FPoint{0, 1}});
        vertices.push_back(SDL_Vertex{ToSdl(Vec2(p.center.x - h, p.center.y + h)), color, SDL_FPoint{0, 0}});
        vertices.push_back(SDL_Vertex{ToSdl(Vec2(p.center.x + h, p.center.y + h)), color, SDL_FPoint{1, 0}});
        vertices.push_back(SDL_Vertex{ToSdl(Vec2(p.center.x + h, p.center.y - h)), color, SDL_FPoint{1, 1}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        ++stats_.quads;
    }
    if (!vertices.empty()) {
        SDL_RenderGeometry(renderer_, disc, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
    }
}

// Draws one four-cornered shape, with corners and uv in the order Corners gives. Passing the cache
// entry allows the two shortcuts for pictures, drawing without blending and the ready-stretched
// copy; glyphs pass none and are always blended and copied from their own texture. The quad count
// includes shapes that then prove to have no area.
void SdlPainter::Quad(SDL_Texture* texture, const std::array<Vec2, 4>& c, const std::array<Vec2, 4>& uv,
                      SDL_Color color, CachedTexture* cached) {
    for (const Vec2& p : c) {
        if (!Finite(p) || std::abs(p.x) > kFarthestPixel || std::abs(p.y) > kFarthestPixel) {
            return;  // a broken position; SDL would turn it into an integer
        }
    }
    ++stats_.quads;
    const bool axisAligned = c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y;
    if (axisAligned) {
        // Rectangles go through the copy path: SDL's software renderer samples textured geometry a texel
        // short (small textures would lose their last row and column); copies sample exactly.
        float x0 = c[0].x, x1 = c[3].x, y0 = c[0].y, y1 = c[1].y;
        float u0 = uv[0].x, u1 = uv[3].x, v0 = uv[0].y, v1 = uv[1].y;
        // Positions are put in rising order and the uv values move with them, so a mirrored shape
        // shows up only as reversed uv, which becomes a flip below.
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(u0, u1);
        }
        if (y0 > y1) {
            std::swap(y0, y1);
            std::swap(v0, v1);
        }
        // The upper edge becomes the first row: with a height of 960, y from 100 to 200 starts at
        // row 760.
        const SDL_FRect dst{x0, static_cast<float>(height_) - y1, x1 - x0, y1 - y0};
        if (!(dst.w > 0) || !(dst.h > 0)) {
            return;
        }
        if (!texture) {
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        int flip = SDL_FLIP_NONE;
        if (u0 > u1) {
            std::swap(u0, u1);
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (v0 > v1) {
            std::swap(v0, v1);
            flip |= SDL_FLIP_VERTICAL;
        }
        // Texture rows run from the top; uv from the bottom.
        const int sx0 = static_cast<int>(std::lround(u0 * static_cast<float>(tw)));
        const int sx1 = static_cast<int>(std::lround(u1 * static_cast<float>(tw)));
        const int sy0 = static_cast<int>(std::lround((1 - v1) * static_cast<float>(th)));
        const int sy1 = static_cast<int>(std::lround((1 - v0) * static_cast<float>(th)));
        // The start is kept at least one texel before the end, so the upper bounds of the next two
        // clamps are never below 1. A uv range of no width therefore still samples one texel.
        SDL_Rect src{std::clamp(sx0, 0, std::max(0, tw - 1)), std::clamp(sy0, 0, std::max(0, th - 1)), 0, 0};
        src.w = std::clamp(sx1 - src.x, 1, tw - src.x);
        src.h = std::clamp(sy1 - src.y, 1, th - src.y);
        // Blending an opaque texture drawn at full alpha gives its own pixels: copying them is the same.
        const SDL_BlendMode blend =
            cached && cached->opaque && options_.opaqueWithoutBlending && color.a == 255
                ? SDL_BLENDMODE_NONE
                : SDL_BLENDMODE_BLEND;
        // Stretched copies are stored unflipped and their key holds no flip, so mirrored pictures
        // go the ordinary way.
        if (cached && flip == SDL_FLIP_NONE) {
            if (SDL_Texture* stretched = StretchedFor(*cached, src, dst)) {
                // The same cut to whole pixels as in StretchedFor, so this is exactly the size of
                // the copy: a width of 100.7 gives 100.
                const SDL_Rect whole{0, 0, static_cast<int>(dst.w), static_cast<int>(dst.h)};
                SDL_SetTextureBlendMode(stretched, blend);
                SDL_SetTextureColorMod(stretched, color.r, color.g, color.b);
                SDL_SetTextureAlphaMod(stretched, color.a);
                SDL_RenderCopyF(renderer_, stretched, &whole, &dst);
                return;
            }
        }
        // Blend mode, tint and alpha stay on a texture, and several items may share one, so they
        // are set before each copy.
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    SDL_Vertex v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        // Turned shapes carry their colour in the vertices, which is why the texture's own tint
        // and alpha go back to neutral below.
        v[i] = SDL_Vertex{ToSdl(c[i]), color, SDL_FPoint{uv[i].x, 1 - uv[i].y}};
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

// Finds or makes the cache entry of a picture. The key is its address, and the entry only watches
// the picture without keeping it alive, so an expired owner means that the address may have been
// used again. The pointer returned is good until that entry is erased by this method, Invalidate
// or Sweep.
SdlPainter::CachedTexture* SdlPainter::TextureFor(const std::shared_ptr<Texture2D>& texture) {
    auto it = textures_.find(texture.get());
    if (it != textures_.end()) {
        if (!it->second.owner.expired()) {
            return &it->second;
        }
        // Another picture at the address of one that has gone.
        ReleaseStretched(it->second);
        Release(it->second);
        textures_.erase(it);
    }
    CachedTexture entry;
    entry.owner = texture;
    if (texture->width() > 0 && texture->height() > 0) {
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          texture->width(), texture->height());
        if (entry.texture) {
            const std::vector<std::uint8_t>& pixels = texture->pixels();
            SDL_UpdateTexture(entry.texture, nullptr, pixels.data(), texture->width() * 4);
            entry.opaque = true;
            // Looks at the alpha bytes at 3, 7, 11 and so on; a single one below 255 keeps the
            // picture on the blended path.
            for (std::size_t i = 3; i < pixels.size(); i += 4) {
                if (pixels[i] != 255) {
                    entry.opaque = false;
                    break;
                }
            }
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            ++stats_.textureUploads;
        } else {
            // The entry is stored without a texture all the same, so the error is reported once
            // and not on every frame, and items using the picture draw nothing.
            Console::Error("Renderer: a " + std::to_string(texture->width()) + "x" +
                           std::to_string(texture->height()) +
                           " texture could not be made: " + SDL_GetError());
        }
    }
    return &textures_.emplace(texture.get(), std::move(entry)).first->second;
}

// Returns a copy of the source rectangle already stretched to the target's size, or null, in which
// case the caller lets SDL stretch it during the draw. Null is an ordinary answer here: for sizes
// seen once, for a full budget, for pictures that need no stretching and for failures.
SDL_Texture* SdlPainter::StretchedFor(CachedTexture& cached, const SDL_Rect& src, const SDL_FRect& dst) {
    if (!options_.stretchOnce || !software_ || !unscaled_) {
        return nullptr;
    }
    // The pixel rectangle SDL's software renderer copies into (it cuts the fractions off).
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0 || (w == src.w && h == src.h) || w > kMaxStretchSide || h > kMaxStretchSide) {
        return nullptr;
    }
    // SDL stretches a copy that reaches out of the output into a picture of its own and copies that, as
    // the painter does; one inside the output it stretches straight into it, and a clip edge across it
    // moves where it samples. So a copy crossing the clip but inside the output is stretched by SDL.
    const SDL_Rect at{x + viewport_.x, y + viewport_.y, w, h};
    const bool reachesOut = at.x < 0 || at.y < 0 || at.x + w > outputWidth_ || at.y + h > outputHeight_;
    if (!reachesOut) {
        SDL_Rect bounds = viewport_;
        if (clipOn_) {
            bounds =
                Intersect(bounds, SDL_Rect{clip_.x + viewport_.x, clip_.y + viewport_.y, clip_.w, clip_.h});
        }
        if (!Contains(bounds, at)) {
            return nullptr;
        }
    }
    // This lookup also adds an entry when no copy is made. Such an entry holds only the frame
    // number, which is how a later draw knows that the size has been asked for before.
    Stretched& copy = cached.stretched[StretchKey{src.x, src.y, src.w, src.h, w, h}];
    if (copy.texture) {
        copy.lastFrame = frame_;
        return copy.texture;
    }
    // Something drawn at this size once (a size in the middle of a tween) is stretched as it is drawn.
    const bool again = copy.lastFrame == frame_ || copy.lastFrame == frame_ - 1;
    copy.lastFrame = frame_;
    const std::int64_t pixels = static_cast<std::int64_t>(w) * h;
    const std::shared_ptr<Texture2D> owner = cached.owner.lock();
    // The pixels are read from the picture itself, so it must still be alive. The limit is 8294400
    // pixels: sixteen copies of 540 x 960 fit exactly and one more is turned away.
    if (!again || !owner || stretchedPixels_ + pixels > kMaxStretchedPixels) {
        return nullptr;
    }
    const std::vector<std::uint8_t>& rgba = owner->pixels();
    // The surface made below reads these bytes as full rows of width * 4, so their number has to
    // match the picture's size.
    if (rgba.size() !=
        static_cast<std::size_t>(owner->width()) * static_cast<std::size_t>(owner->height()) * 4) {
        return nullptr;
    }
    // SDL only reads the source of a stretch.
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), owner->width(),
                                           owner->height(), 32, owner->width() * 4, SDL_PIXELFORMAT_RGBA32);
    // This surface owns its pixels, whereas the source surface only borrows the picture's, so
    // freeing both leaves the picture untouched. If either is missing, the stretch is skipped and
    // the result stays null.
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = nullptr;
    if (from && to && SDL_SoftStretchLinear(from, &src, to, nullptr) == 0) {
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, to->pixels, to->pitch);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    // The pixels are counted only once a texture exists. The places that subtract make the same
    // test, which keeps the total in balance.
    if (texture) {
        copy.texture = texture;
        stretchedPixels_ += pixels;
        ++stats_.stretchedCopies;
    }
    return texture;
}

// Walks the steps from last to first, gathering rectangles that opaque items surely fill, and
// marks an item hidden if one of them contains everything it may touch. The two estimates lean
// opposite ways, reach too large and cover too small, so that errors lead to a needless draw and
// not to a missing item. Particle steps neither hide anything nor are hidden.
void SdlPainter::FindHidden(const RenderList& list) {
    // Done before the early return, because Paint looks up this list for each item even when the
    // search is off.
    hidden_.assign(list.items.size(), false);
    if (!options_.skipHidden || !software_ || !unscaled_) {
        return;
    }
    const SDL_Rect target{0, 0, width_, height_};
    std::vector<SDL_Rect> covers;
    // Pixels an item may touch: its rectangle widened to whole pixels and one more, inside its clip and the
    // target. Characters reach out of their boxes (overhangs, moved glyphs), so text is widened by far more.
    auto reach = [&](const UiDrawItem& item, SDL_Rect& out) {
        Rect r = item.rect;
        // These kinds are drawn at their corners and not at their rectangle, so the smallest
        // upright box around the corners is used.
        if (item.kind == UiDrawItem::Kind::Glyph || Turned(item)) {
            float x0 = item.corners[0].x, x1 = x0, y0 = item.corners[0].y, y1 = y0;
            for (const Vec2& v : item.corners) {
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y),
                y1 = std::max(y1, v.y);
            }
            r = Rect(x0, y0, x1 - x0, y1 - y0);
        }
        float margin = 1;
        if (item.kind == UiDrawItem::Kind::Glyph || item.kind == UiDrawItem::Kind::TextRun) {
            // A text box of 100 x 20 with a font size of 20 is widened by 1 + 2 * 120 + 20 = 261
            // pixels on each side.
            margin += 2 * (std::abs(r.width) + std::abs(r.height)) + std::abs(item.fontSize);
        }
        const float x0 = r.x - margin, x1 = r.xMax() + margin;
        const float y0 = static_cast<float>(height_) - r.yMax() - margin;
        const float y1 = static_cast<float>(height_) - r.y + margin;
        // Returning false means that the extent is unknown, so the item is not marked hidden.
        if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1) ||
            std::max({std::abs(x0), std::abs(x1), std::abs(y0), std::abs(y1)}) > kFarthestPixel) {
            return false;
        }
        // Rounded outward: x 10.2 with width 5 and a margin of 1 runs from 9.2 to 16.2 and becomes
        // 9 to 17.
        const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
        out = Intersect(
            SDL_Rect{ix0, iy0, static_cast<int>(std::ceil(x1)) - ix0, static_cast<int>(std::ceil(y1)) - iy0},
            target);
        if (item.clipped) {
            const SDL_Rect clip = ClipRect(item.clip, height_);
            out = Intersect(out, SDL_Rect{clip.x - 1, clip.y - 1, clip.w + 2, clip.h + 2});
        }
        return true;
    };
    // Pixels an opaque item surely paints over, as the copy or fill it becomes, inside its clip and the
    // target.
    auto coverOf = [&](const UiDrawItem& item, SDL_Rect& out) {
        // Turned pictures, partial radial fills and colours whose alpha byte is below 255 can
        // leave pixels showing through, so they hide nothing.
        if ((item.kind != UiDrawItem::Kind::Image && item.kind != UiDrawItem::Kind::RawImage) ||
            Turned(item) || ToByte(item.color.a) != 255 ||
            (item.kind == UiDrawItem::Kind::Image && item.radial.method != RadialFill::Method::None &&
             item.radial.amount < 1)) {
            return false;
        }
        if (item.texture) {
            const Rect& uv = item.uv;
            // A textured item counts only if it is drawn as a single tile without blending. A
            // range that repeats or is mirrored is left out.
            if (!options_.opaqueWithoutBlending || !OneTile(uv.x, uv.xMax()) || !OneTile(uv.y, uv.yMax())) {
                return false;
            }
            // This may upload the picture before any drawing starts. The entry is used at once and
            // not kept, as later lookups can erase entries.
            const CachedTexture* texture = TextureFor(item.texture);
            if (!texture || !texture->texture || !texture->opaque) {
                return false;
            }
        } else if (item.kind == UiDrawItem::Kind::RawImage) {
            return false;  // a raw image without a texture draws nothing
        }
        const Rect& r = item.rect;
        const float fx = r.x, fy = static_cast<float>(height_) - r.yMax();
        if (!std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(r.width) || !std::isfinite(r.height) ||
            !(r.width > 0) || !(r.height > 0) ||
            std::max({std::abs(fx), std::abs(fy), r.width, r.height}) > kFarthestPixel) {
            return false;
        }
        // A box is filled where SDL puts it; a texture's copy is placed from its tile's corners, which may
        // be a rounding off the rectangle's, so a pixel is given up along each edge.
        const int inset = item.texture ? 1 : 0;
        // Fractions are cut off as for the real copy. A textured item at x 5 with width 100 covers
        // 6 to 104, one pixel less on each side.
        const int x = static_cast<int>(fx), y = static_cast<int>(fy);
        out = Intersect(SDL_Rect{x + inset, y + inset, static_cast<int>(r.width) - 2 * inset,
                                 static_cast<int>(r.height) - 2 * inset},
                        target);
        if (item.clipped) {
            out = Intersect(out, ClipRect(item.clip, height_));
        }
        return out.w > 0 && out.h > 0;
    };
    // Covers found so far belong to items drawn later, hence on top, and only those can hide the
    // present one.
    for (auto step = list.steps.rbegin(); step != list.steps.rend(); ++step) {
        if (step->kind != RenderList::Step::Kind::Ui || step->index >= list.items.size()) {
            continue;
        }
        const UiDrawItem& item = list.items[step->index];
        SDL_Rect reached;
        // An item that is hidden is not considered as a cover, because the rectangle hiding it
        // already contains its area.
        if (reach(item, reached) && std::any_of(covers.begin(), covers.end(),
                                                [&](const SDL_Rect& c) { return Contains(c, reached); })) {
            hidden_[step->index] = true;
            ++stats_.hiddenItems;
            continue;
        }
        SDL_Rect cover;
        if (coverOf(item, cover)) {
            covers.push_back(cover);
            // The new cover is added first and may itself be the one removed, so at most sixteen
            // remain after each step.
            if (covers.size() > kMaxCovers) {
                // Keep the largest: they hide the most.
                auto smallest =
                    std::min_element(covers.begin(), covers.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
                        return static_cast<std::int64_t>(a.w) * a.h < static_cast<std::int64_t>(b.w) * b.h;
                    });
                covers.erase(smallest);
            }
        }
    }
}

// Renders a character once for each font, style and size, and keeps the result even if it has no
// texture, so a missing glyph is not tried again on every draw. When the cache is full it is
// emptied completely, with the textures destroyed first because the entries do not free them.
const SdlPainter::Glyph& SdlPainter::GlyphFor(const std::string& font, bool bold, bool italic, int size,
                                              char32_t codepoint) {
    GlyphKey key{font, bold, italic, size, codepoint};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    if (glyphs_.size() >= kMaxGlyphs) {
        for (auto& [k, g] : glyphs_) {
            if (g.texture) {
                SDL_DestroyTexture(g.texture);
            }
        }
        glyphs_.clear();
    }
    Glyph glyph;
    if (TTF_Font* f = FontLibrary::Shared().Get(font, bold, italic, size)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(f, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance);
        // Rendered in white so that the tint set in Quad gives the text its colour, and one
        // texture serves all colours.
        if (SDL_Surface* surface =
                TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255})) {
            if (surface->w > 0 && surface->h > 0) {
                glyph.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                if (glyph.texture) {
                    SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(glyph.texture, SDL_ScaleModeLinear);
                    glyph.width = surface->w;
                    glyph.height = surface->h;
                    // SDL_ttf puts the pen at the left edge unless the glyph reaches left of it, and the
                    // baseline at the font's ascent unless the glyph rises above it.
                    const int ascent = TTF_FontAscent(f);
                    // With a minx of -3 the pen lies 3 pixels inside the bitmap. With an ascent of
                    // 30 and a maxy of 34 the baseline lies 30 + 4 = 34 rows below the top.
                    glyph.penX = static_cast<float>(std::max(0, -minx));
                    glyph.baseline = static_cast<float>(ascent + std::max(0, maxy - ascent));
                }
            }
            // The texture holds its own copy of the pixels, so the surface is freed whether or not
            // it could be made.
            SDL_FreeSurface(surface);
        }
    }
    return glyphs_.emplace(std::move(key), glyph).first->second;
}

// Builds the white disc on first use and keeps it; the particles' vertex colours tint it. If the
// texture cannot be made, null is returned and the next call tries again.
SDL_Texture* SdlPainter::Disc() {
    if (disc_) {
        return disc_;
    }
    std::vector<Uint8> pixels(static_cast<std::size_t>(kDiscSize * kDiscSize * 4));
    const float radius = kDiscSize / 2.f;
    for (int y = 0; y < kDiscSize; ++y) {
        for (int x = 0; x < kDiscSize; ++x) {
            // Distances are taken from pixel centres, which keeps the disc symmetric. Pixel (63,
            // 32) lies about 31.5 from the middle, so its alpha is 0.5 / 1.5, about a third, while
            // the corner pixels at about 44.5 are fully clear.
            const float dx = static_cast<float>(x) + 0.5f - radius,
                        dy = static_cast<float>(y) + 0.5f - radius;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float alpha = Clamp01((radius - d) / 1.5f);  // a soft edge of a pixel and a half
            Uint8* p = &pixels[static_cast<std::size_t>((y * kDiscSize + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = ToByte(alpha);
        }
    }
    disc_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kDiscSize, kDiscSize);
    if (disc_) {
        SDL_UpdateTexture(disc_, nullptr, pixels.data(), kDiscSize * 4);
        SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(disc_, SDL_ScaleModeLinear);
    }
    return disc_;
}

// Only takes the entry's copies off the pixel total and frees nothing. It has to run before
// Release, which empties the list, and once only, or the same pixels would be subtracted twice.
void SdlPainter::ReleaseStretched(CachedTexture& entry) {
    for (auto& [size, copy] : entry.stretched) {
        if (copy.texture) {
            stretchedPixels_ -= static_cast<std::int64_t>(size.width) * size.height;
        }
    }
}

// Runs at the end of each Paint. The upload of a picture that is still alive is kept even if it
// was not drawn, whereas its stretched copies last only while they are used in every frame.
void SdlPainter::Sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            ReleaseStretched(it->second);
            Release(it->second);
            it = textures_.erase(it);
            continue;
        }
        // Copies at a size this frame did not draw are dropped (the picture moved, resized or went away).
        auto& stretched = it->second.stretched;
        for (auto copy = stretched.begin(); copy != stretched.end();) {
            // This also removes entries that hold just a frame number. One marked in frame 10
            // survives that frame's sweep, so frame 11 can find it and make the copy; if it is not
            // drawn then, it goes.
            if (copy->second.lastFrame < frame_) {
                if (copy->second.texture) {
                    SDL_DestroyTexture(copy->second.texture);
                    stretchedPixels_ -= static_cast<std::int64_t>(copy->first.width) * copy->first.height;
                }
                // Erasing hands back the next entry, so the loop moves forward by itself only when
                // nothing was removed.
                copy = stretched.erase(copy);
            } else {
                ++copy;
            }
        }
        ++it;
    }
}

}  // namespace Tovu::Engine
