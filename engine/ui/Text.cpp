/*
 * Turns a label's string into positioned characters and then into draw items. BuildElements
 * measures the parsed runs into a flat element list, BreakLines cuts that list into lines, and
 * Layout places them and fills the mutable cache. The const getters and AddDrawItems go through
 * EnsureLayout first, so setters only mark the cache dirty and several changes in a row cost one
 * layout. Vertices moved by outside code live in that same cache, which is why a new layout
 * discards them.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/GlyphMetrics.h"
#include "engine/ui/Utf8.h"

namespace Tovu::Engine {

namespace {
constexpr char32_t kObjectReplacement = 0xFFFC;

// Line breaks are not listed because they become elements of their own kind.
bool IsWhitespace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}
}  // namespace

// One measured unit of the text, before it has a line or a position. A Space element comes from a
// tag and is not whitespace(), so BreakLines treats it as part of the word beside it and LineWidth
// does not trim it at a line's end.
struct Text::Element {
    enum class Kind { Char, Sprite, Space, Newline } kind = Kind::Char;
    char32_t codepoint = 0;
    float advance = 0;
    float spriteHeight = 0;
    std::shared_ptr<Sprite> sprite;
    RichTextStyle style;
    bool whitespace() const { return kind == Kind::Char && IsWhitespace(codepoint); }
    bool isCharacter() const { return kind != Kind::Space; }
};

// Like most setters here, it compares first: assigning an equal value keeps the cached layout,
// along with any vertices that code has moved.
void Text::set_text(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        Invalidate();
    }
}

void Text::set_fontSize(float size) {
    // Negative, infinite and NaN sizes become 0. A stored NaN would differ from itself in the test
    // below and force a new layout on every call.
    size = size >= 0 && std::isfinite(size) ? size : 0;
    if (size != fontSize_) {
        fontSize_ = size;
        Invalidate();
    }
}

void Text::set_font(std::string font) {
    if (font != font_) {
        font_ = std::move(font);
        Invalidate();
    }
}

void Text::set_alignment(TextAnchor alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        Invalidate();
    }
}

void Text::set_richText(bool on) {
    if (on != richText_) {
        richText_ = on;
        Invalidate();
    }
}

void Text::set_wordWrapping(bool on) {
    if (on != wordWrapping_) {
        wordWrapping_ = on;
        Invalidate();
    }
}

void Text::set_bold(bool on) {
    if (on != bold_) {
        bold_ = on;
        Invalidate();
    }
}

void Text::set_italic(bool on) {
    if (on != italic_) {
        italic_ = on;
        Invalidate();
    }
}

// Invalidates even for the same sheet. LayoutStale compares only the sheet's address, so setting
// it again is a way to pick up sprites added to it since the last layout.
void Text::set_spriteSheet(std::shared_ptr<SpriteSheet> sheet) {
    spriteSheet_ = std::move(sheet);
    Invalidate();
}

std::shared_ptr<SpriteSheet> Text::EffectiveSheet() const {
    return spriteSheet_ ? spriteSheet_ : SpriteSheet::Default();
}

std::string Text::GetParsedText() const {
    return richText_ ? RichText::StripTags(text_) : text_;
}

// Flattens the runs into elements with their advances already measured, so the line breaking that
// follows needs no font access. Advances depend on size and bold, so each run's style has to be
// final before its characters are measured.
std::vector<Text::Element> Text::BuildElements() const {
    const IGlyphMetrics& metrics = GlyphMetrics::Current();
    std::vector<RichTextRun> runs;
    if (richText_) {
        runs = RichText::Parse(text_, fontSize_);
    } else if (!text_.empty()) {
        // With rich text off the whole string is one run at the label's size, and tags show up as
        // plain characters.
        RichTextRun run;
        run.text = text_;
        run.style.size = fontSize_;
        runs.push_back(std::move(run));
    }
    const std::shared_ptr<SpriteSheet> defaultSheet = EffectiveSheet();
    std::vector<Element> out;
    for (auto& run : runs) {
        // The label's flags are merged by "or": a tag can add bold or italic but cannot take away
        // what the label sets.
        run.style.bold = run.style.bold || bold_;
        run.style.italic = run.style.italic || italic_;
        switch (run.kind) {
            case RichTextRun::Kind::Text:
                for (char32_t cp : Utf8::Decode(run.text)) {
                    // Dropped so that "\r\n" makes one line break and "\r" takes no character
                    // index.
                    if (cp == '\r') {
                        continue;
                    }
                    Element e;
                    e.style = run.style;
                    e.codepoint = cp;
                    if (cp == '\n') {
                        e.kind = Element::Kind::Newline;
                    } else if (cp == '\t') {
                        // A tab has a fixed width of four spaces and does not align to columns:
                        // with a space of 5 units it advances 20 wherever it stands.
                        e.advance = 4 * metrics.Advance(font_, ' ', run.style.size, run.style.bold);
                    } else {
                        e.advance = metrics.Advance(font_, cp, run.style.size, run.style.bold);
                    }
                    out.push_back(std::move(e));
                }
                break;
            case RichTextRun::Kind::Sprite: {
                Element e;
                e.kind = Element::Kind::Sprite;
                e.codepoint = kObjectReplacement;
                e.style = run.style;
                std::shared_ptr<SpriteSheet> sheet =
                    run.sheet.empty() ? defaultSheet : SpriteSheet::Named(run.sheet);
                if (sheet) {
                    // A sprite name wins over an index. At and Find both give null for a miss,
                    // which leaves the element without a sprite but with its place in the line.
                    e.sprite =
                        run.spriteName.empty() ? sheet->At(run.spriteIndex) : sheet->Find(run.spriteName);
                }
                // Sprites are scaled to the height of the surrounding text and keep their
                // proportions: a 64 by 32 sprite in text of size 36 advances 72. A missing sprite
                // gets a square.
                e.spriteHeight = run.style.size;
                float aspect = 1;
                if (e.sprite && e.sprite->size().y > 0) {
                    aspect = e.sprite->size().x / e.sprite->size().y;
                }
                e.advance = e.spriteHeight * aspect;
                out.push_back(std::move(e));
                break;
            }
            case RichTextRun::Kind::Space: {
                Element e;
                e.kind = Element::Kind::Space;
                e.advance = run.space;
                e.style = run.style;
                out.push_back(std::move(e));
                break;
            }
            case RichTextRun::Kind::LineBreak: {
                Element e;
                e.kind = Element::Kind::Newline;
                e.codepoint = '\n';
                e.style = run.style;
                out.push_back(std::move(e));
                break;
            }
        }
    }
    return out;
}

namespace {
// A half-open range of element indexes. A newline belongs to the line it ends.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Greedy line breaking; a template because Text::Element is private and cannot be named here. With
// a width of 100, a word of 60, a space of 5 and a word of 50 reach 115, so the second word starts
// a new line. An infinite width breaks only at newlines.
template <class E>
std::vector<LineSpan> BreakLines(const std::vector<E>& elems, float wrapWidth) {
    std::vector<LineSpan> lines;
    std::size_t lineStart = 0;
    float x = 0;
    bool lineHasContent = false;
    std::size_t i = 0;
    const std::size_t n = elems.size();
    while (i < n) {
        const E& e = elems[i];
        if (e.kind == E::Kind::Newline) {
            lines.push_back({lineStart, i + 1});
            lineStart = i + 1;
            x = 0;
            lineHasContent = false;
            ++i;
            continue;
        }
        // White space does not start a new line even when it passes the edge; it hangs at the end
        // of the current one, where LineWidth ignores it.
        if (e.whitespace()) {
            x += e.advance;
            ++i;
            continue;
        }
        std::size_t j = i;
        float w = 0;
        while (j < n && elems[j].kind != E::Kind::Newline && !elems[j].whitespace()) {
            w += elems[j].advance;
            ++j;
        }
        // A line that holds no word yet is not broken here, since that would leave an empty line
        // above a word that is too wide anyway.
        if (x + w > wrapWidth && lineHasContent) {
            lines.push_back({lineStart, i});
            lineStart = i;
            x = 0;
        }
        if (w > wrapWidth) {
            // A word wider than the line breaks between characters.
            for (std::size_t k = i; k < j; ++k) {
                // Both extra conditions make each line take at least one element, even one wider
                // than the line. With a width of 100 and five characters of 30, the fourth would
                // reach 120, so the lines hold three and two.
                if (x + elems[k].advance > wrapWidth && k > lineStart && x > 0) {
                    lines.push_back({lineStart, k});
                    lineStart = k;
                    x = 0;
                }
                x += elems[k].advance;
            }
        } else {
            x += w;
        }
        lineHasContent = true;
        i = j;
    }
    // Added even when nothing is left, so empty text has one line and text ending in a newline has
    // an empty last line.
    lines.push_back({lineStart, n});
    return lines;
}

// Width used for alignment and preferred size. Only trailing white space and the newline are cut;
// leading white space counts.
template <class E>
float LineWidth(const std::vector<E>& elems, const LineSpan& span) {
    std::size_t end = span.end;
    while (end > span.begin && (elems[end - 1].kind == E::Kind::Newline || elems[end - 1].whitespace())) {
        --end;
    }
    float w = 0;
    for (std::size_t k = span.begin; k < end; ++k) {
        w += elems[k].advance;
    }
    return w;
}
}  // namespace

// Setters report their changes through dirty_; the metrics, the default sheet and the rectangle
// can change without telling the label, so they are compared with the values stored by the last
// layout. The sheet pointer is only compared, not dereferenced.
bool Text::LayoutStale() const {
    if (dirty_ || layoutGeneration_ != GlyphMetrics::generation() || layoutSheet_ != EffectiveSheet().get()) {
        return true;
    }
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    return !(r == layoutRect_);
}

void Text::EnsureLayout() const {
    if (LayoutStale()) {
        Layout();
    }
}

// Works in two passes: the first measures the lines, the second places them, because vertical
// alignment needs the total height before the first line can be put down. Results go to mutable
// members, so const getters can trigger it.
void Text::Layout() const {
    const IGlyphMetrics& metrics = GlyphMetrics::Current();
    RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    std::vector<Element> elems = BuildElements();

    // Unwrapped width, for layout groups.
    preferredWidth_ = 0;
    for (const auto& span : BreakLines(elems, std::numeric_limits<float>::infinity())) {
        preferredWidth_ = std::max(preferredWidth_, LineWidth(elems, span));
    }

    // BreakLines adds up whole words and LineWidth single elements, so their sums can differ by
    // rounding. The small slack helps a label sized to exactly its preferred width stay on one
    // line. A width of zero or less turns wrapping off.
    const float wrapWidth =
        wordWrapping_ && r.width > 0 ? r.width + 0.001f : std::numeric_limits<float>::infinity();
    std::vector<LineSpan> spans = BreakLines(elems, wrapWidth);

    TextInfo info;
    struct LineMetrics {
        float size, ascent, descent, height, width;
    };
    std::vector<LineMetrics> lm;
    totalHeight_ = 0;
    for (const auto& span : spans) {
        float size = 0;
        for (std::size_t k = span.begin; k < span.end; ++k) {
            size = std::max(size, elems[k].style.size);
        }
        // An empty line has no element to take a size from, so it uses the label's own and still
        // has height.
        if (span.begin == span.end) {
            size = fontSize_;
        }
        LineMetrics m{size, metrics.Ascent(font_, size), metrics.Descent(font_, size),
                      metrics.LineHeight(font_, size), LineWidth(elems, span)};
        totalHeight_ += m.height;
        lm.push_back(m);
    }

    const float hFrac = HorizontalFraction(alignment_);
    const float vFrac = VerticalFractionFromTop(alignment_);
    // With y up, the free height is shared out by the anchor. A rectangle from -50 to 50 with 40
    // units of text and a middle anchor starts at 50 - 60 * 0.5 = 20 and ends at -20. Text taller
    // than the rectangle overflows by the same rule.
    float lineTop = r.yMax() - (r.height - totalHeight_) * vFrac;
    for (std::size_t li = 0; li < spans.size(); ++li) {
        const LineSpan& span = spans[li];
        const LineMetrics& m = lm[li];
        // Splits the line's spare height evenly above and below the glyphs; descent is negative
        // below the baseline. Height 48, ascent 36 and descent -9 leave 3 spare, so the baseline
        // lies 1.5 + 36 = 37.5 under lineTop.
        const float baseline = lineTop - (m.height - (m.ascent - m.descent)) / 2 - m.ascent;
        float x = r.x + (r.width - m.width) * hFrac;
        TextLineInfo line;
        // Counted from the characters placed so far and not from span.begin, because Space
        // elements take an element index but produce no character.
        line.firstCharacter = info.characterCount();
        line.width = m.width;
        line.height = m.height;
        line.baseline = baseline;
        for (std::size_t k = span.begin; k < span.end; ++k) {
            const Element& e = elems[k];
            if (e.kind == Element::Kind::Space) {
                x += e.advance;
                continue;
            }
            TextCharacter c;
            c.codepoint = e.codepoint;
            c.isSprite = e.kind == Element::Kind::Sprite;
            c.sprite = e.sprite;
            // A sprite counts as visible even when it was not found, so textBounds includes its
            // place; AddDrawItems skips it later. Control codes and characters without advance are
            // not visible.
            c.isVisible = e.kind == Element::Kind::Sprite ||
                          (e.kind == Element::Kind::Char && !IsWhitespace(e.codepoint) &&
                           e.codepoint >= 0x20 && e.advance > 0);
            c.line = static_cast<int>(li);
            c.advance = e.kind == Element::Kind::Newline ? 0 : e.advance;
            c.baseline = baseline;
            c.style = e.style;
            // Taken from the character's own size, not the line's, so small and large text on one
            // line share the baseline but have quads of different height. A sprite stands on the
            // descent line and rises by its height from there.
            const float descent = metrics.Descent(font_, e.style.size);
            const float bottom = baseline + descent;
            const float top =
                c.isSprite ? bottom + e.spriteHeight : baseline + metrics.Ascent(font_, e.style.size);
            c.vertices = {Vec2(x, bottom), Vec2(x, top), Vec2(x + c.advance, top),
                          Vec2(x + c.advance, bottom)};
            // The next quad starts at exactly the right edge of this one. AddDrawItems compares
            // these two values with == to join characters into runs.
            x += c.advance;
            info.characters.push_back(std::move(c));
        }
        line.characterCount = info.characterCount() - line.firstCharacter;
        info.lines.push_back(line);
        lineTop -= m.height;
    }

    // The cache and the values it was made from are stored together; one left out would make
    // LayoutStale answer wrongly.
    info_ = std::move(info);
    dirty_ = false;
    verticesModified_ = false;
    layoutRect_ = r;
    layoutGeneration_ = GlyphMetrics::generation();
    layoutSheet_ = EffectiveSheet().get();
}

const TextInfo& Text::textInfo() const {
    EnsureLayout();
    return info_;
}

// Gives write access to the cached layout. The next layout replaces all of it, so a reference to a
// character must not be kept across changes to the label.
TextInfo& Text::textInfo() {
    EnsureLayout();
    return info_;
}

void Text::ForceMeshUpdate() {
    Layout();
}

// Reads the vertices, so characters moved by code count at their new place. The box starts at the
// first visible vertex and not at zero, which would pull the origin into it.
Rect Text::textBounds() const {
    EnsureLayout();
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& c : info_.characters) {
        if (!c.isVisible) {
            continue;
        }
        for (const Vec2& v : c.vertices) {
            if (!any) {
                x0 = x1 = v.x;
                y0 = y1 = v.y;
                any = true;
            }
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

float Text::preferredWidth() const {
    EnsureLayout();
    return preferredWidth_;
}

float Text::preferredHeight() const {
    EnsureLayout();
    return totalHeight_;
}

// Adds inline sprites first, then the text, either one item per character or one per run. Without
// a RectTransform there is no position to draw at, so nothing is added.
void Text::AddDrawItems(const UiDrawContext& context) const {
    RectTransform* rt = rectTransform();
    if (!rt) {
        return;
    }
    EnsureLayout();
    const Vec3 origin = rt->position();
    const Vec3 scale = rt->lossyScale();
    const Vec2 ppu = context.pixelsPerUnit();
    auto toPixels = [&](Vec2 local) {
        return context.ToPixels(Vec2(origin.x + local.x * scale.x, origin.y + local.y * scale.y));
    };
    const Color label = finalColor();
    // A color tag replaces the label's color but its alpha is multiplied by the label's, so fading
    // the label fades tagged text too: 0.5 and 0.5 give 0.25.
    auto colorOf = [&](const TextCharacter& c) {
        if (!c.style.color) {
            return label;
        }
        Color tag = *c.style.color;
        tag.a *= label.a;
        return tag;
    };
    // Takes the minimum and maximum of all corners because a negative scale can swap left with
    // right or top with bottom.
    auto boundsOf = [&](const std::array<Vec2, 4>& px) {
        float x0 = px[0].x, x1 = px[0].x, y0 = px[0].y, y1 = px[0].y;
        for (const Vec2& v : px) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    };
    // A run has a single rectangle and could not show characters moved one by one, so moved
    // vertices force the path with an item per character.
    const bool glyphs = verticesModified_ || context.textAsGlyphs();
    const auto& chars = info_.characters;

    // Inline sprites.
    for (const auto& c : chars) {
        if (!c.isSprite || !c.sprite) {
            continue;
        }
        std::array<Vec2, 4> px{toPixels(c.vertices[0]), toPixels(c.vertices[1]), toPixels(c.vertices[2]),
                               toPixels(c.vertices[3])};
        UiDrawItem item;
        item.kind = UiDrawItem::Kind::Image;
        item.rect = boundsOf(px);
        // White keeps the picture's own colors; only the label's alpha applies, and color tags
        // have no effect.
        item.color = Color(1, 1, 1, label.a);
        item.sprite = c.sprite;
        item.texture = c.sprite->texture();
        item.uv = c.sprite->uv();
        context.Add(std::move(item));
    }

    if (glyphs) {
        for (const auto& c : chars) {
            if (!c.isVisible || c.isSprite) {
                continue;
            }
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Glyph;
            item.codepoint = c.codepoint;
            item.corners = {toPixels(c.vertices[0]), toPixels(c.vertices[1]), toPixels(c.vertices[2]),
                            toPixels(c.vertices[3])};
            item.rect = boundsOf(item.corners);
            item.color = colorOf(c);
            item.font = font_;
            item.fontSize = c.style.size * ppu.y * scale.y;
            item.bold = c.style.bold;
            item.italic = c.style.italic;
            item.baseline = toPixels(Vec2(c.vertices[0].x, c.baseline)).y;
            context.Add(std::move(item));
        }
        return;
    }

    // Runs: characters next to each other on one line in one style.
    std::size_t i = 0;
    while (i < chars.size()) {
        const TextCharacter& first = chars[i];
        if (first.isSprite || first.codepoint == '\n') {
            ++i;
            continue;
        }
        std::size_t j = i;
        bool visible = false;
        std::string text;
        // A run also ends where two quads do not touch, as a space tag leaves a gap that the run's
        // text could not express. The first character passes every test, so j moves past i and the
        // outer loop advances.
        while (j < chars.size() && !chars[j].isSprite && chars[j].codepoint != '\n' &&
               chars[j].line == first.line && chars[j].style == first.style &&
               (j == i || chars[j].vertices[0].x == chars[j - 1].vertices[3].x)) {
            visible = visible || chars[j].isVisible;
            Utf8::Append(text, chars[j].codepoint == '\t' ? U' ' : chars[j].codepoint);
            ++j;
        }
        // Runs of nothing but white space are dropped, while spaces inside a visible run stay in
        // its text.
        if (visible) {
            const TextCharacter& last = chars[j - 1];
            // The left edge of the first character and the right edge of the last span the run,
            // since one line and one style give them the same top and bottom.
            std::array<Vec2, 4> px{toPixels(first.vertices[0]), toPixels(first.vertices[1]),
                                   toPixels(last.vertices[2]), toPixels(last.vertices[3])};
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::TextRun;
            item.text = std::move(text);
            item.rect = boundsOf(px);
            item.color = colorOf(first);
            item.font = font_;
            item.fontSize = first.style.size * ppu.y * scale.y;
            item.bold = first.style.bold;
            item.italic = first.style.italic;
            item.baseline = toPixels(Vec2(first.vertices[0].x, first.baseline)).y;
            context.Add(std::move(item));
        }
        i = j;
    }
}

}  // namespace Tovu::Engine
