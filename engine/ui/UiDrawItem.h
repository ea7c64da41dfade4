#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/data/Texture2D.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Engine {

class Graphic;

// A part of a radially filled image that the renderer keeps: the pie slice of `amount` (0..1) of a turn
// (Radial360), half turn (Radial180) or quarter turn (Radial90), starting from `origin` and growing
// clockwise or not. Origins: Radial90 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right corner;
// Radial180 0 bottom, 1 left, 2 top, 3 right edge (the pivot is the edge's middle); Radial360 0 bottom,
// 1 right, 2 top, 3 left (the pivot is the centre, the slice starts pointing at that edge).
struct RadialFill {
    enum class Method { None, Radial90, Radial180, Radial360 };
    Method method = Method::None;
    float amount = 1;
    int origin = 0;
    bool clockwise = true;
    bool operator==(const RadialFill&) const = default;
};

// One thing to draw, in the order the list gives (later on top). Everything is in target pixels with the
// origin at the lower-left corner and y up; a renderer with rows from the top flips y.
struct UiDrawItem {
    enum class Kind {
        Image,     // a sprite (or a plain box in `color` when there is none) stretched over `rect`
        RawImage,  // a texture over `rect`; `uv` may run outside 0..1 and then repeats
        TextRun,   // a run of text in one style on one line, its baseline at `baseline`
        Glyph      // one character over the quad `corners` (texts whose characters were moved one by one)
    };

    Kind kind = Kind::Image;
    Rect rect;  // where it goes (for a glyph: the bounds of its corners)
    bool clipped = false;
    Rect clip;    // when clipped: draw only inside this rectangle
    Color color;  // tint with every alpha (graphic, canvas groups) already multiplied in

    std::shared_ptr<Sprite> sprite;      // Image; null draws a plain box
    std::shared_ptr<Texture2D> texture;  // RawImage, and the sprite's texture for an Image
    Rect uv{0, 0, 1, 1};                 // texture coordinates, lower-left origin
    RadialFill radial;                   // Image filled radially

    std::string text;        // TextRun: UTF-8
    char32_t codepoint = 0;  // Glyph
    std::string font;        // TextRun, Glyph: the font's name ("" for the default font)
    float fontSize = 0;      // TextRun, Glyph: in pixels
    bool bold = false;
    bool italic = false;
    float baseline = 0;             // TextRun, Glyph: y of the baseline
    std::array<Vec2, 4> corners{};  // Glyph: lower-left, upper-left, upper-right, lower-right

    const Graphic* source = nullptr;  // the component it came from (identity only; may die after the frame)
    int sortingLayerValue = 0;        // of the canvas it sorts with
    int sortingOrder = 0;
};

}  // namespace Tovu::Engine
