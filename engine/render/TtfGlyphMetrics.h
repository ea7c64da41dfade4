#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/ui/GlyphMetrics.h"
#include "engine/ui/IGlyphMetrics.h"

namespace Tovu::Engine {

// The measures of the fonts the renderer draws with (FontLibrary), so labels lay out exactly as they are
// drawn: advances, ascent, descent and line height, taken unhinted from the font at a large reference size
// and scaled linearly to the size asked for. When the font files are missing it answers as the monospace
// stand-in. Main thread only.
class TtfGlyphMetrics : public IGlyphMetrics {
public:
    static constexpr int kReferenceSize = 128;

    float Advance(std::string_view font, char32_t codepoint, float size, bool bold) const override;
    float Ascent(std::string_view font, float size) const override;
    float Descent(std::string_view font, float size) const override;
    float LineHeight(std::string_view font, float size) const override;

    // Installs these metrics for the UI (GlyphMetrics::Set) unless they are installed already; returns
    // whether the fonts are there (without them layout keeps the stand-in).
    static bool Install();
    static bool IsInstalled();

private:
    struct Vertical {
        float ascent = 0, descent = 0, lineHeight = 0;
    };
    struct KeyHash {
        std::size_t operator()(const std::tuple<std::string, bool, char32_t>& k) const;
    };
    const Vertical* VerticalFor(std::string_view font) const;

    MonospaceGlyphMetrics fallback_;
    mutable std::unordered_map<std::tuple<std::string, bool, char32_t>, float, KeyHash> advances_;
    mutable std::unordered_map<std::string, Vertical> verticals_;
};

}  // namespace Tovu::Engine
