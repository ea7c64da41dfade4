/*
 * Measures text from real fonts: a glyph or face is measured once at the reference size, cached,
 * then scaled linearly for each request. Advances are cached per font, weight and character, while
 * the three vertical measures share one entry per font, filled by VerticalFor. A negative cached
 * value means that no font was found, and such requests go to the monospace fallback. Install
 * makes an instance the current metrics, provided the font library is available.
 */
#include "engine/render/TtfGlyphMetrics.h"

#include <functional>

#include "engine/render/FontLibrary.h"

namespace Tovu::Engine {

namespace {
constexpr float kRef = static_cast<float>(TtfGlyphMetrics::kReferenceSize);

TTF_Font* ReferenceFont(std::string_view font, bool bold) {
    TTF_Font* f = FontLibrary::Shared().Get(font, bold, false, TtfGlyphMetrics::kReferenceSize);
    if (f) {
        // Hinting would fit advances to the pixel grid at this one size, and they would then no
        // longer scale linearly.
        TTF_SetFontHinting(f, TTF_HINTING_NONE);
    }
    return f;
}
}  // namespace

std::size_t TtfGlyphMetrics::KeyHash::operator()(const std::tuple<std::string, bool, char32_t>& k) const {
    std::size_t h = std::hash<std::string>()(std::get<0>(k));
    // Codepoint and weight pack into one number: 'A' (65) gives 130 regular and 131 bold.
    h ^= std::hash<std::uint32_t>()(static_cast<std::uint32_t>(std::get<2>(k)) * 2u +
                                    (std::get<1>(k) ? 1u : 0u)) +
         0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

float TtfGlyphMetrics::Advance(std::string_view font, char32_t codepoint, float size, bool bold) const {
    auto key = std::make_tuple(std::string(font), bold, codepoint);
    auto it = advances_.find(key);
    if (it == advances_.end()) {
        float advance = -1;  // no font: the stand-in answers
        if (TTF_Font* f = ReferenceFont(font, bold)) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
            // A glyph that can't be measured is stored as 0, not -1: it takes no width and does
            // not switch to the fallback.
            advance =
                TTF_GlyphMetrics32(f, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &adv) == 0
                    ? static_cast<float>(adv)
                    : 0.f;
        }
        // Failures are cached too, so a missing font is looked up once per key.
        it = advances_.emplace(std::move(key), advance).first;
    }
    if (it->second < 0) {
        return fallback_.Advance(font, codepoint, size, bold);
    }
    // A reference advance of 64 at size 40 gives 64 * 40 / 128 = 20.
    return it->second * size / kRef;
}

// Null means no font. The pointer leads into the map, whose elements keep their address when it
// grows.
const TtfGlyphMetrics::Vertical* TtfGlyphMetrics::VerticalFor(std::string_view font) const {
    auto it = verticals_.find(std::string(font));
    if (it == verticals_.end()) {
        Vertical v{-1, 0, 0};
        if (TTF_Font* f = ReferenceFont(font, false)) {
            v.ascent = static_cast<float>(TTF_FontAscent(f));
            v.descent = static_cast<float>(TTF_FontDescent(f));
            v.lineHeight = static_cast<float>(TTF_FontLineSkip(f));
        }
        it = verticals_.emplace(std::string(font), v).first;
    }
    return it->second.ascent < 0 ? nullptr : &it->second;
}

float TtfGlyphMetrics::Ascent(std::string_view font, float size) const {
    const Vertical* v = VerticalFor(font);
    return v ? v->ascent * size / kRef : fallback_.Ascent(font, size);
}

// The font's descent is negative, below the baseline, and keeps its sign.
float TtfGlyphMetrics::Descent(std::string_view font, float size) const {
    const Vertical* v = VerticalFor(font);
    return v ? v->descent * size / kRef : fallback_.Descent(font, size);
}

float TtfGlyphMetrics::LineHeight(std::string_view font, float size) const {
    const Vertical* v = VerticalFor(font);
    return v ? v->lineHeight * size / kRef : fallback_.LineHeight(font, size);
}

bool TtfGlyphMetrics::IsInstalled() {
    return dynamic_cast<const TtfGlyphMetrics*>(&GlyphMetrics::Current()) != nullptr;
}

bool TtfGlyphMetrics::Install() {
    if (!FontLibrary::Shared().available()) {
        return false;
    }
    // Setting the metrics again would make labels lay out anew for nothing.
    if (!IsInstalled()) {
        GlyphMetrics::Set(std::make_shared<TtfGlyphMetrics>());
    }
    return true;
}

}  // namespace Tovu::Engine
