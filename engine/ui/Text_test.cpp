/*
 * Measures and lays out labels under fixed-width metrics, so the expected numbers can be worked
 * out by counting characters. Each test makes a label in a rectangle of known size, then reads
 * widths, lines, characters or vertices back from it. No frame is ticked anywhere: a query made
 * right after a change to the text, the rectangle or the installed metrics must already show the
 * new layout.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiTesting.h"

namespace Tovu::Engine {
namespace {

// Stand-in metrics at size 10: every glyph 6 wide, ascent 8, descent -2, line height 12.
class TextTest : public UiTesting::UiTest {
protected:
    // The rectangle's width is the limit lines wrap at, and its height matters only for vertical
    // alignment. At the default size of 10 a character advances 6.
    Text* MakeLabel(const std::string& text, Rect rect, float size = 10) {
        auto* c = MakeCanvas("C");
        auto* label = MakeRect("Label", c->transform(), rect)->AddComponent<Text>();
        label->set_fontSize(size);
        label->set_text(text);
        return label;
    }
};

TEST_F(TextTest, PreferredWidthIsTheWidestUnwrappedLine) {
    // The rectangle is narrower than the 36 of "abcdef", so that line would wrap; the preferred
    // width must ignore this.
    Text* t = MakeLabel("abc\nabcdef", Rect(0, 0, 20, 100));
    EXPECT_FLOAT_EQ(t->preferredWidth(), 36);
    t->set_text("<b>ab</b><size=20>cd</size>");
    // Bold adds no width here, while size 20 doubles the advance: 12 + 24 = 36.
    EXPECT_FLOAT_EQ(t->preferredWidth(), 2 * 6 + 2 * 12);
    t->set_text("");
    EXPECT_FLOAT_EQ(t->preferredWidth(), 0);
}

TEST_F(TextTest, TagsAreNotMeasuredUnlessRichTextIsOff) {
    Text* t = MakeLabel("<b>ab</b>", Rect(0, 0, 500, 100));
    EXPECT_FLOAT_EQ(t->preferredWidth(), 12);
    EXPECT_EQ(t->characterCount(), 2);
    t->set_richText(false);
    // With rich text off the tags are ordinary characters: 3 + 2 + 4 = 9 of them, 54 wide.
    EXPECT_FLOAT_EQ(t->preferredWidth(), 9 * 6);
    EXPECT_EQ(t->GetParsedText(), "<b>ab</b>");
}

TEST_F(TextTest, WrapsAtWordsWithinTheWidth) {
    // Words of 18 and spaces of 6: "aaa bbb" (42) fits in 45, "ccc" goes to the next line.
    Text* t = MakeLabel("aaa bbb ccc", Rect(0, 0, 45, 100));
    const TextInfo& info = t->textInfo();
    ASSERT_EQ(info.lines.size(), 2u);
    // Seven characters of 6; the space at the break is not counted in the width.
    EXPECT_FLOAT_EQ(info.lines[0].width, 42);
    EXPECT_FLOAT_EQ(info.lines[1].width, 18);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 24);
    t->set_wordWrapping(false);
    EXPECT_EQ(t->textInfo().lines.size(), 1u);
}

TEST_F(TextTest, LongWordBreaksBetweenCharacters) {
    Text* t = MakeLabel("abcdefghij", Rect(0, 0, 25, 100));
    const TextInfo& info = t->textInfo();
    // Four characters take 24 of the 25 available and a fifth would need 30. The assertion stops
    // the test before the indexing below could run past the end.
    ASSERT_EQ(info.lines.size(), 3u);  // 4 + 4 + 2 characters of 6
    EXPECT_EQ(info.lines[0].characterCount, 4);
    EXPECT_EQ(info.lines[2].characterCount, 2);
}

TEST_F(TextTest, RelaysOutWhenTheRectangleChanges) {
    Text* t = MakeLabel("aaa bbb", Rect(0, 0, 100, 100));
    EXPECT_EQ(t->textInfo().lines.size(), 1u);
    // Only the rectangle is touched, not the text. The label needs 42, so a width of 30 forces a
    // second line.
    t->rectTransform()->set_sizeDelta(Vec2(30, 100));
    EXPECT_EQ(t->textInfo().lines.size(), 2u);
}

TEST_F(TextTest, AlignmentPlacesTheLine) {
    // Pivot at the lower-left: local space equals the rectangle's offsets.
    Text* t = MakeLabel("ab", Rect(0, 0, 100, 60));
    t->set_alignment(TextAnchor::UpperLeft);
    EXPECT_FLOAT_EQ(t->textBounds().x, 0);
    EXPECT_FLOAT_EQ(t->textBounds().yMax(), 60 - 1);  // line box 12, glyph box 10 centred: 1 above
    t->set_alignment(TextAnchor::MiddleCenter);
    // Two characters are 12 wide, so the left edge is half of that before the middle at 50.
    EXPECT_FLOAT_EQ(t->textBounds().x, 50 - 6);
    EXPECT_FLOAT_EQ(t->textBounds().center().y, 30);
    t->set_alignment(TextAnchor::LowerRight);
    EXPECT_FLOAT_EQ(t->textBounds().xMax(), 100);
    // The line box rests on the bottom edge, and the 10 high glyph box centred in its 12 leaves 1
    // below.
    EXPECT_FLOAT_EQ(t->textBounds().y, 1);
}

TEST_F(TextTest, InlineSpritesTakeTheirSpriteFromTheSheet) {
    auto sheet = std::make_shared<SpriteSheet>("textIcons");
    for (int i = 0; i < 8; ++i) {
        // Icons are added in order, so index 7 is "icon7".
        sheet->Add(Sprite::Placeholder("icon" + std::to_string(i), Vec2(20, 10)));
    }
    SpriteSheet::Register(sheet);
    Text* t = MakeLabel("x<sprite=\"textIcons\" index=7>y<sprite name=\"icon2\">", Rect(0, 0, 500, 100));
    const TextInfo& info = t->textInfo();
    // An inline sprite counts as one character: x, icon, y, icon.
    ASSERT_EQ(info.characterCount(), 4);
    EXPECT_TRUE(info.characters[1].isSprite);
    ASSERT_TRUE(info.characters[1].sprite);
    EXPECT_EQ(info.characters[1].sprite->name(), "icon7");
    EXPECT_FLOAT_EQ(info.characters[1].advance, 20);  // size 10 high, twice as wide
    ASSERT_TRUE(info.characters[3].sprite);
    EXPECT_EQ(info.characters[3].sprite->name(), "icon2");  // default sheet: the first registered
}

TEST_F(TextTest, MissingSpriteKeepsItsPlace) {
    Text* t = MakeLabel("a<sprite=3>b", Rect(0, 0, 500, 100));
    const TextInfo& info = t->textInfo();
    ASSERT_EQ(info.characterCount(), 3);
    EXPECT_TRUE(info.characters[1].isSprite);
    EXPECT_FALSE(info.characters[1].sprite);
    // A sprite that cannot be found still advances by the font size, 10, so the text after it does
    // not shift left.
    EXPECT_FLOAT_EQ(t->preferredWidth(), 6 + 10 + 6);
}

TEST_F(TextTest, SpaceTagMovesThePenOnly) {
    Text* t = MakeLabel("a<space=14>b", Rect(0, 0, 500, 100));
    EXPECT_EQ(t->characterCount(), 2);
    // The 6 of "a" plus the 14 of the tag; the tag itself adds no character.
    EXPECT_FLOAT_EQ(t->textInfo().characters[1].vertices[0].x - t->textInfo().characters[0].vertices[0].x,
                    20);
}

class WideMetrics : public MonospaceGlyphMetrics {
public:
    // The advance equals the font size, so a character at size 10 is 10 wide instead of 6.
    float Advance(std::string_view, char32_t, float size, bool) const override { return size; }
};

TEST_F(TextTest, InstalledMetricsRelayOutEveryLabel) {
    Text* t = MakeLabel("abc", Rect(0, 0, 500, 100));
    EXPECT_FLOAT_EQ(t->preferredWidth(), 18);
    // The label was already measured with the old metrics, so its earlier result must be
    // discarded: three characters now give 30.
    GlyphMetrics::Set(std::make_shared<WideMetrics>());
    EXPECT_FLOAT_EQ(t->preferredWidth(), 30);
}

TEST_F(TextTest, MovedVerticesStayUntilTheNextLayout) {
    Text* t = MakeLabel("ab", Rect(0, 0, 500, 100));
    // A reference to the label's own layout, not a copy, so the edits below change what it holds.
    TextInfo& info = t->textInfo();
    for (auto& v : info.characters[0].vertices) {
        v.y += 5;
    }
    t->UpdateVertexData();
    EXPECT_FLOAT_EQ(t->textInfo().characters[0].vertices[0].y - t->textInfo().characters[1].vertices[0].y, 5);
    // Lays the text out anew and drops the offset of 5; both characters are on one line, so their
    // corners are level again.
    t->ForceMeshUpdate();
    EXPECT_FLOAT_EQ(t->textInfo().characters[0].vertices[0].y, t->textInfo().characters[1].vertices[0].y);
}

}  // namespace
}  // namespace Tovu::Engine
