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

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(std::isfinite(v) ? v : 0.f) * 255.f));
}

SDL_Color SdlColor(const Color& c) {
    return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

std::array<Vec2, 4> Corners(const Rect& r) {
    return {Vec2(r.x, r.y), Vec2(r.x, r.yMax()), Vec2(r.xMax(), r.yMax()), Vec2(r.xMax(), r.y)};
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool IsBlank(char32_t c) {
    return c < 0x20 || c == ' ' || c == 0xA0 || c == 0x3000 || c == 0x7F;
}
}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlPainter::~SdlPainter() {
    for (auto& [key, entry] : textures_) {
        if (entry.texture) {
            SDL_DestroyTexture(entry.texture);
        }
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

void SdlPainter::Paint(const RenderList& list, int width, int height) {
    width_ = width;
    height_ = height;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    for (const RenderList::Step& step : list.steps) {
        if (step.kind == RenderList::Step::Kind::Particles) {
            if (step.index < list.particles.size()) {
                if (clipOn_) {
                    SDL_RenderSetClipRect(renderer_, nullptr);
                    clipOn_ = false;
                }
                DrawParticles(list.particles[step.index]);
            }
            continue;
        }
        if (step.index < list.items.size()) {
            DrawItem(list.items[step.index]);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    Sweep();
}

void SdlPainter::Invalidate(const Texture2D* texture) {
    auto it = textures_.find(texture);
    if (it != textures_.end()) {
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
        }
        textures_.erase(it);
    }
}

void SdlPainter::SetClip(const UiDrawItem& item) {
    if (!item.clipped) {
        if (clipOn_) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipOn_ = false;
        }
        return;
    }
    const int x0 = static_cast<int>(std::lround(item.clip.x));
    const int x1 = static_cast<int>(std::lround(item.clip.xMax()));
    const int y0 = static_cast<int>(std::lround(static_cast<float>(height_) - item.clip.yMax()));
    const int y1 = static_cast<int>(std::lround(static_cast<float>(height_) - item.clip.y));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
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
    if (item.clipped && (clip_.w == 0 || clip_.h == 0)) {
        return;
    }
    switch (item.kind) {
        case UiDrawItem::Kind::Image:
            DrawImage(item);
            break;
        case UiDrawItem::Kind::RawImage:
            if (item.texture) {
                DrawTiled(item, TextureFor(item.texture));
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

void SdlPainter::DrawImage(const UiDrawItem& item) {
    SDL_Texture* texture = item.texture ? TextureFor(item.texture) : nullptr;
    if (item.texture && !texture) {
        return;  // a picture that could not be uploaded draws nothing rather than a box
    }
    if (item.radial.method != RadialFill::Method::None && item.radial.amount < 1) {
        DrawRadial(item, texture);
        return;
    }
    if (!texture) {
        Quad(nullptr, Corners(item.rect), {}, SdlColor(item.color));
        return;
    }
    DrawTiled(item, texture);
}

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
        vertices.push_back(SDL_Vertex{ToSdl(p), color, SDL_FPoint{uv.x, 1 - uv.y}});
    }
    std::vector<int> indices;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    ++stats_.quads;
}

void SdlPainter::DrawTiled(const UiDrawItem& item, SDL_Texture* texture) {
    if (!texture) {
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
    auto xAt = [&](float u) { return r.x + (u - uv.x) / uv.width * r.width; };
    auto yAt = [&](float v) { return r.y + (v - uv.y) / uv.height * r.height; };
    int tiles = 0;
    for (int j = j0; j < j1; ++j) {
        const float sv0 = std::max(vLo, static_cast<float>(j)),
                    sv1 = std::min(vHi, static_cast<float>(j + 1));
        if (sv1 - sv0 < 1e-6f) {
            continue;
        }
        for (int i = i0; i < i1; ++i) {
            const float su0 = std::max(uLo, static_cast<float>(i)),
                        su1 = std::min(uHi, static_cast<float>(i + 1));
            if (su1 - su0 < 1e-6f) {
                continue;
            }
            if (++tiles > kMaxTiles) {
                return;
            }
            const float fi = static_cast<float>(i), fj = static_cast<float>(j);
            Quad(texture,
                 {Vec2(xAt(su0), yAt(sv0)), Vec2(xAt(su0), yAt(sv1)), Vec2(xAt(su1), yAt(sv1)),
                  Vec2(xAt(su1), yAt(sv0))},
                 {Vec2(su0 - fi, sv0 - fj), Vec2(su0 - fi, sv1 - fj), Vec2(su1 - fi, sv1 - fj),
                  Vec2(su1 - fi, sv0 - fj)},
                 color);
        }
    }
}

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
    if (!(advance > 0)) {
        advance = static_cast<float>(g.width);
    }
    if (!(ascent - descent > 0) || !(advance > 0)) {
        return;
    }
    auto at = [&](float u, float v) {
        const float fx = u / advance;
        const float fy = (v - descent) / (ascent - descent);
        const Vec2 bottom = Vec2::Lerp(c[0], c[3], fx);
        const Vec2 top = Vec2::Lerp(c[1], c[2], fx);
        return Vec2::Lerp(bottom, top, fy);
    };
    const float left = -g.penX, right = static_cast<float>(g.width) - g.penX;
    const float top = g.baseline, bottom = g.baseline - static_cast<float>(g.height);
    Quad(g.texture, {at(left, bottom), at(left, top), at(right, top), at(right, bottom)},
         {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}, SdlColor(item.color));
    ++stats_.glyphs;
}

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

void SdlPainter::Quad(SDL_Texture* texture, const std::array<Vec2, 4>& c, const std::array<Vec2, 4>& uv,
                      SDL_Color color) {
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
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(u0, u1);
        }
        if (y0 > y1) {
            std::swap(y0, y1);
            std::swap(v0, v1);
        }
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
        SDL_Rect src{std::clamp(sx0, 0, std::max(0, tw - 1)), std::clamp(sy0, 0, std::max(0, th - 1)), 0, 0};
        src.w = std::clamp(sx1 - src.x, 1, tw - src.x);
        src.h = std::clamp(sy1 - src.y, 1, th - src.y);
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    SDL_Vertex v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        v[i] = SDL_Vertex{ToSdl(c[i]), color, SDL_FPoint{uv[i].x, 1 - uv[i].y}};
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

SDL_Texture* SdlPainter::TextureFor(const std::shared_ptr<Texture2D>& texture) {
    auto it = textures_.find(texture.get());
    if (it != textures_.end()) {
        if (!it->second.owner.expired()) {
            return it->second.texture;
        }
        // Another picture at the address of one that has gone.
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
        }
        textures_.erase(it);
    }
    CachedTexture entry;
    entry.owner = texture;
    if (texture->width() > 0 && texture->height() > 0) {
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          texture->width(), texture->height());
        if (entry.texture) {
            SDL_UpdateTexture(entry.texture, nullptr, texture->pixels().data(), texture->width() * 4);
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            ++stats_.textureUploads;
        } else {
            Console::Error("Renderer: a " + std::to_string(texture->width()) + "x" +
                           std::to_string(texture->height()) +
                           " texture could not be made: " + SDL_GetError());
        }
    }
    SDL_Texture* out = entry.texture;
    textures_.emplace(texture.get(), std::move(entry));
    return out;
}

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
                    glyph.penX = static_cast<float>(std::max(0, -minx));
                    glyph.baseline = static_cast<float>(ascent + std::max(0, maxy - ascent));
                }
            }
            SDL_FreeSurface(surface);
        }
    }
    return glyphs_.emplace(std::move(key), glyph).first->second;
}

SDL_Texture* SdlPainter::Disc() {
    if (disc_) {
        return disc_;
    }
    std::vector<Uint8> pixels(static_cast<std::size_t>(kDiscSize * kDiscSize * 4));
    const float radius = kDiscSize / 2.f;
    for (int y = 0; y < kDiscSize; ++y) {
        for (int x = 0; x < kDiscSize; ++x) {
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

void SdlPainter::Sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
            }
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Tovu::Engine
