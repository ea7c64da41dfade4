/*
 * Checks the sprite markup as text, then its effect on a laid-out label. The fixture puts the
 * component on the label's own object, where Apply looks for the label. Placement cases run
 * through one parameterised test, and a separate test registers a real sheet to see the sprite
 * among the characters.
 */
#include "core/text/TextSprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphMetrics.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Core {
namespace {

using Engine::Text;
using Engine::UiFactory;
using Position = TextSprite::Position;

// Each test starts with a label at size 36, an empty sheet registry and a component with default
// settings.
class TextSpriteTest : public testing::Test {
protected:
    TextSpriteTest() {
        Engine::GlyphMetrics::Reset();
        // The registry is shared by the whole process, so sheets left by earlier tests are dropped
        // before this one, and the destructor drops its own.
        Engine::SpriteSheet::ClearRegistry();
        h.scene();
        auto* canvas = UiFactory::CreateCanvas("Canvas");
        label = UiFactory::CreateText("Price", canvas->transform(), "", 36, {400, 60});
        sprite = label->gameObject()->AddComponent<TextSprite>();
    }
    ~TextSpriteTest() override { Engine::SpriteSheet::ClearRegistry(); }

    Engine::EngineHarness h;
    Text* label = nullptr;
    TextSprite* sprite = nullptr;
};

// Both numbers are 0 because spriteSize and spriteSpace start at 0 and nothing has sized the
// sprite yet.
constexpr const char* kDefaultTag = "<size=0><sprite=\"textIcons\" index=7></size><space=0>";

TEST_F(TextSpriteTest, DefaultsWriteTheTextIconsSheetAtIndexSeven) {
    EXPECT_EQ(sprite->SpriteFormat(), kDefaultTag);
    EXPECT_EQ(sprite->flexibleReplaceString, "##");
    EXPECT_EQ(sprite->sizeOffset, 13);
    EXPECT_EQ(sprite->position, Position::Left);
}

TEST_F(TextSpriteTest, NumbersAreWrittenInTheirShortestForm) {
    sprite->spriteSize = 49;
    sprite->spriteSpace = 2.5f;
    sprite->spriteName = "coins";
    sprite->spriteIndex = 0;
    EXPECT_EQ(sprite->SpriteFormat(), "<size=49><sprite=\"coins\" index=0></size><space=2.5>");
    // 0.1f has no exact binary form; the shortest text that reads back as the same float is still
    // "0.1".
    sprite->spriteSize = 0.1f;
    sprite->spriteSpace = -3;
    EXPECT_EQ(sprite->SpriteFormat(), "<size=0.1><sprite=\"coins\" index=0></size><space=-3>");
}

// One placement: the text handed to SetText and the full label text it should give.
struct PlacementCase {
    const char* name;
    Position position;
    const char* text;
    std::string expected;
};
// GoogleTest finds this overload by argument type and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the label fixture with the parameter, so each case gets its own fresh label.
class TextSpritePlacement : public TextSpriteTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(TextSpritePlacement, SetTextWritesTheLabel) {
    const PlacementCase& c = GetParam();
    sprite->position = c.position;
    sprite->SetText(c.text);
    // The stored text must stay without markup even when the label has it.
    EXPECT_EQ(sprite->text, c.text);
    EXPECT_EQ(label->text(), c.expected);
}

// A std::string, because two character pointers cannot be joined with + in the cases below.
const std::string kTag = kDefaultTag;
// The cases include text without a marker, which gets no sprite, and "###", where the first two
// signs are replaced and the third remains. The final function names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Positions, TextSpritePlacement,
    testing::Values(PlacementCase{"Left", Position::Left, "1,500", kTag + "1,500"},
                    PlacementCase{"Right", Position::Right, "1,500", "1,500" + kTag},
                    PlacementCase{"FlexibleOneMarker", Position::Flexible, "Pay ## now",
                                  "Pay " + kTag + " now"},
                    PlacementCase{"FlexibleTwoMarkers", Position::Flexible, "##a##", kTag + "a" + kTag},
                    PlacementCase{"FlexibleNoMarker", Position::Flexible, "Pay now", "Pay now"},
                    PlacementCase{"FlexibleAdjacentMarkers", Position::Flexible, "###", kTag + "#"},
                    PlacementCase{"None", Position::None, "Pay ## now", "Pay ## now"}),
    [](const auto& info) { return std::string(info.param.name); });

// Besides the unchanged text, this shows that the replacement loop ends when there is nothing to
// search for.
TEST_F(TextSpriteTest, AnEmptyMarkerLeavesTheTextAsItIs) {
    sprite->position = Position::Flexible;
    sprite->flexibleReplaceString = "";
    sprite->SetText("Pay now");
    EXPECT_EQ(label->text(), "Pay now");
}

TEST_F(TextSpriteTest, TheLabelShowsTheSheetsSpriteInlineBeforeTheText) {
    std::vector<std::shared_ptr<Engine::Sprite>> icons;
    // Eight icons are needed for the default index 7 to exist; it is the last one.
    for (int i = 0; i < 8; ++i) {
        icons.push_back(Engine::Sprite::Placeholder("icon" + std::to_string(i), {32, 32}));
    }
    // Registered under the component's default sheet name, so the tag finds it without further
    // settings.
    Engine::SpriteSheet::Register(std::make_shared<Engine::SpriteSheet>("textIcons", icons));
    sprite->spriteSize = 40;
    sprite->spriteSpace = 5;
    sprite->SetText("99");

    const Engine::TextInfo& info = label->textInfo();
    // The sprite counts as one character, followed by the two digits.
    ASSERT_EQ(info.characterCount(), 3);
    EXPECT_TRUE(info.characters[0].isSprite);
    EXPECT_EQ(info.characters[0].sprite, icons[7]);
    EXPECT_FLOAT_EQ(info.characters[0].style.size, 40);  // the size tag applies to the sprite
    EXPECT_FLOAT_EQ(info.characters[1].style.size, 36);  // and ends after it
    // The space tag puts its width between the sprite and the text.
    EXPECT_FLOAT_EQ(info.characters[1].vertices[0].x - info.characters[0].vertices[3].x, 5);
    // The parsed text leaves out both the tags and the sprite.
    EXPECT_EQ(label->GetParsedText(), "99");
}

// The sprite size starts at 0, so 49 in the label shows that the new size was computed before the
// text was written.
TEST_F(TextSpriteTest, OnValidateTakesTheTextAndSizesTheSpriteFromTheFont) {
    sprite->text = "Gold";
    sprite->position = Position::Right;
    sprite->OnValidate();
    EXPECT_EQ(sprite->spriteSize, 49);  // 36 + 13
    EXPECT_EQ(label->text(), "Gold<size=49><sprite=\"textIcons\" index=7></size><space=0>");
}

// The object stands in the scene with no label beside the component, so both calls must return
// quietly.
TEST_F(TextSpriteTest, WithoutALabelNothingHappens) {
    auto* bare = Engine::GameObject::Create("Bare", h.scene())->AddComponent<TextSprite>();
    bare->SetText("x");
    bare->OnValidate();
    // The text is stored before the label is looked up, so it is kept even though nothing was
    // written.
    EXPECT_EQ(bare->text, "x");
}

}  // namespace
}  // namespace Tovu::Core
