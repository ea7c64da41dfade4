#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace Tovu::Engine {

// The style of a stretch of rich text.
struct RichTextStyle {
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // set by <color>; otherwise the label's colour
    float size = 0;              // font size in canvas units
    bool operator==(const RichTextStyle&) const = default;
};

// One piece of parsed rich text: plain text in one style, an inline sprite, a horizontal space or a line
// break.
struct RichTextRun {
    enum class Kind { Text, Sprite, Space, LineBreak };
    Kind kind = Kind::Text;
    RichTextStyle style;
    std::string text;        // Text: UTF-8, tags removed
    std::string sheet;       // Sprite: the sheet's name, empty for the default sheet
    std::string spriteName;  // Sprite: chosen by name when not empty
    int spriteIndex = -1;    // Sprite: chosen by index when spriteName is empty
    float space = 0;         // Space: width in canvas units
    bool operator==(const RichTextRun&) const = default;
};

// The markup subset that labels understand. Tag names are matched without regard to case, values may be
// quoted with ' or ":
//   <b>..</b>, <i>..</i>
//   <color=#RRGGBB>, #RRGGBBAA, #RGB, #RGBA or a few names (red, green, blue, white, black, yellow, orange,
//   purple); closed by </color>
//   <size=N> (canvas units), <size=N%>, <size=+N>, <size=-N>; closed by </size>
//   <space=N> (canvas units) or <space=Nem> (times the current size)
//   <sprite=N>, <sprite index=N>, <sprite name="x">, <sprite="sheet" index=N>, <sprite="sheet" name="x">
//   <br> (a line break, like "\n")
//   <noparse>..</noparse>: everything between is text as written
// Each style is its own stack, so closings need not nest. A closing tag with nothing open is dropped. A tag
// that is unknown, has a bad value or does not end with '>' stays in the text as it was written. Parsing
// never throws.
class RichText {
public:
    // The runs of `text`, starting from `baseSize`. Adjacent text in the same style is one run; "\n" stays
    // inside text runs.
    static std::vector<RichTextRun> Parse(std::string_view text, float baseSize);
    // The text without its tags, as a reader sees it (sprites and spaces leave nothing, <br> is "\n").
    static std::string StripTags(std::string_view text);
    // `text` made safe to put into markup: it then shows exactly as given (player names, server texts).
    static std::string Escape(std::string_view text);
    // Parses a colour value as <color> takes it (without quotes); false when it is not one.
    static bool TryParseColor(std::string_view value, Color& out);
};

}  // namespace Tovu::Engine
