#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/TextAnchor.h"

namespace Tovu::Engine {

// One laid-out character of a label (white space, line breaks and inline sprites included; <space> tags
// only move the pen). Positions are in the label's local space (the pivot is the origin).
struct TextCharacter {
    char32_t codepoint = 0;  // U+FFFC for an inline sprite
    bool isVisible = false;  // draws something: not white space, not a line break
    bool isSprite = false;
    std::shared_ptr<Sprite> sprite;  // the inline sprite; null when its sheet or entry is unknown
    int line = 0;
    float advance = 0;
    float baseline = 0;
    // Lower-left, upper-left, upper-right, lower-right. Code may move them (UpdateVertexData afterwards).
    std::array<Vec2, 4> vertices{};
    RichTextStyle style;
};

struct TextLineInfo {
    int firstCharacter = 0;
    int characterCount = 0;
    float width = 0;  // without trailing white space
    float height = 0;
    float baseline = 0;
};

struct TextInfo {
    std::vector<TextCharacter> characters;
    std::vector<TextLineInfo> lines;
    int characterCount() const { return static_cast<int>(characters.size()); }
};

// A label: UTF-8 text with the rich-text subset of RichText (unless richText is off), laid out in its
// rectangle with the glyph metrics of GlyphMetrics, wrapped at word boundaries when wordWrapping is on.
// Layout is computed when it is asked for and kept until something it depends on changes (text, style,
// rectangle size, metrics). Inline sprites come from the label's sprite sheet, the default sheet, or the
// sheet a tag names; one that cannot be found keeps its space and draws nothing.
class Text : public Graphic, public ILayoutElement {
public:
    const std::string& text() const { return text_; }
    void set_text(std::string text);
    float fontSize() const { return fontSize_; }
    void set_fontSize(float size);
    // The font's name, for the renderer and the metrics ("" is the default font).
    const std::string& font() const { return font_; }
    void set_font(std::string font);
    TextAnchor alignment() const { return alignment_; }
    void set_alignment(TextAnchor alignment);
    bool richText() const { return richText_; }
    void set_richText(bool on);
    bool wordWrapping() const { return wordWrapping_; }
    void set_wordWrapping(bool on);
    bool bold() const { return bold_; }
    void set_bold(bool on);
    bool italic() const { return italic_; }
    void set_italic(bool on);
    // Null uses SpriteSheet::Default().
    const std::shared_ptr<SpriteSheet>& spriteSheet() const { return spriteSheet_; }
    void set_spriteSheet(std::shared_ptr<SpriteSheet> sheet);

    // The text as read, without tags.
    std::string GetParsedText() const;
    // The characters of the last layout (laid out now when stale).
    int characterCount() const { return textInfo().characterCount(); }
    // The bounds of the visible characters in local space; empty when there are none.
    Rect textBounds() const;
    const TextInfo& textInfo() const;
    TextInfo& textInfo();
    // Lays out again now, dropping any moved vertices.
    void ForceMeshUpdate();
    // Call after moving characters' vertices: the label then draws each character on its own quad, until
    // the next layout.
    void UpdateVertexData() { verticesModified_ = true; }

    // Widest line without wrapping; total height wrapped at the current width.
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

    void AddDrawItems(const UiDrawContext& context) const override;

private:
    struct Element;
    std::vector<Element> BuildElements() const;
    void Layout() const;
    void EnsureLayout() const;
    bool LayoutStale() const;
    void Invalidate() { dirty_ = true; }
    std::shared_ptr<SpriteSheet> EffectiveSheet() const;

    std::string text_;
    float fontSize_ = 36;
    std::string font_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    bool wordWrapping_ = true;
    bool bold_ = false;
    bool italic_ = false;
    std::shared_ptr<SpriteSheet> spriteSheet_;

    // The cached layout and what it was made from.
    mutable TextInfo info_;
    mutable bool dirty_ = true;
    mutable bool verticesModified_ = false;
    mutable Rect layoutRect_;
    mutable std::uint64_t layoutGeneration_ = 0;
    mutable const SpriteSheet* layoutSheet_ = nullptr;
    mutable float preferredWidth_ = 0;
    mutable float totalHeight_ = 0;
};

}  // namespace Tovu::Engine
