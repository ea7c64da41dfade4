#pragma once

#include <string_view>

namespace Tovu::Engine {

// How wide glyphs are and how tall lines are, for laying out labels. The renderer's fonts supply the real
// measures; until one is installed a monospace stand-in keeps layout working headless. All sizes are in the
// same units as the font size (canvas units).
class IGlyphMetrics {
public:
    virtual ~IGlyphMetrics() = default;
    // The pen advance of one code point.
    virtual float Advance(std::string_view font, char32_t codepoint, float size, bool bold) const = 0;
    // Height above the baseline of the tallest glyphs.
    virtual float Ascent(std::string_view font, float size) const = 0;
    // Depth below the baseline, as a negative number.
    virtual float Descent(std::string_view font, float size) const = 0;
    // Distance from one baseline to the next.
    virtual float LineHeight(std::string_view font, float size) const = 0;
};

}  // namespace Tovu::Engine
