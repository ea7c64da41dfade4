#pragma once

#include <cstdint>
#include <memory>

#include "engine/ui/IGlyphMetrics.h"

namespace Tovu::Engine {

// The stand-in metrics: every glyph 0.6 x the size wide (wide East Asian glyphs 1.0, zero-width marks 0),
// ascent 0.8, descent -0.2, line height 1.2 x the size, whatever the font.
class MonospaceGlyphMetrics : public IGlyphMetrics {
public:
    float Advance(std::string_view font, char32_t codepoint, float size, bool bold) const override;
    float Ascent(std::string_view font, float size) const override;
    float Descent(std::string_view font, float size) const override;
    float LineHeight(std::string_view font, float size) const override;
};

// The metrics labels lay out with, process-wide. Installing new metrics makes every label lay out again.
class GlyphMetrics {
public:
    static const IGlyphMetrics& Current();
    // Null puts the stand-in back.
    static void Set(std::shared_ptr<const IGlyphMetrics> metrics);
    static void Reset() { Set(nullptr); }
    // Grows with every Set, so labels can tell that their cached layout is stale.
    static std::uint64_t generation();
};

}  // namespace Tovu::Engine
