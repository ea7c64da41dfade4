/*
 * Builds small canvas hierarchies and compares the resulting draw list with items worked out by
 * hand: their order, alpha, rectangles, clips, texture coordinates and text pieces. The tests that
 * draw something tick once after setting up the scene and then call Build, some of them again
 * after a change or with other options. Items are told apart by the name of the object they came
 * from, or by their position in the list.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/device/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::Engine {
namespace {

class UiDrawListTest : public UiTesting::UiTest {
protected:
    // Reduces items to the names of their source objects, in list order, so one comparison checks
    // both which graphics were drawn and in what sequence.
    static std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
        std::vector<std::string> out;
        for (const auto& i : items) {
            out.push_back(i.source ? i.source->gameObject()->name() : "?");
        }
        return out;
    }
};

TEST_F(UiDrawListTest, CanvasesBottomToTopThenHierarchy) {
    SortingLayer::SetLayers({"Back", "Default", "Front"});
    // The layer outranks the order: Front with -5 still ends up on top, and Back with 50 at the
    // bottom.
    auto* front = MakeCanvas("Front", "Front", -5);
    MakeBox("front", front->transform(), Rect(0, 0, 10, 10));
    auto* high = MakeCanvas("High", "Default", 3);
    MakeBox("high", high->transform(), Rect(0, 0, 10, 10));
    auto* low = MakeCanvas("Low", "Default", 0);
    GameObject* parent = MakeBox("parent", low->transform(), Rect(0, 0, 50, 50))->gameObject();
    MakeBox("child", parent->transform(), Rect(0, 0, 10, 10));
    MakeBox("sibling", low->transform(), Rect(0, 0, 10, 10));
    GameObject* raised = MakeRect("raised", parent->transform(), Rect(0, 0, 10, 10));
    auto* nested = raised->AddComponent<Canvas>();
    // This nested canvas leaves its place in the hierarchy: with order 1 it comes after everything
    // in Low (0), including its parent's sibling, and before High (3).
    nested->set_overrideSorting(true);
    nested->set_sortingOrder(1);
    raised->AddComponent<Image>();
    auto* back = MakeCanvas("Back", "Back", 50);
    MakeBox("back", back->transform(), Rect(0, 0, 10, 10));
    h.Tick();
    EXPECT_EQ(Names(UiDrawList::Build()),
              (std::vector<std::string>{"back", "parent", "child", "sibling", "raised", "high", "front"}));
}

TEST_F(UiDrawListTest, ChangingSortingOrderReordersAtOnce) {
    auto* a = MakeCanvas("A", "Default", 0);
    MakeBox("a", a->transform(), Rect(0, 0, 10, 10));
    auto* b = MakeCanvas("B", "Default", 1);
    MakeBox("b", b->transform(), Rect(0, 0, 10, 10));
    h.Tick();
    EXPECT_EQ(Names(UiDrawList::Build()), (std::vector<std::string>{"a", "b"}));
    // No tick follows, so the new order must count in the very next Build.
    a->set_sortingOrder(50);
    EXPECT_EQ(Names(UiDrawList::Build()), (std::vector<std::string>{"b", "a"}));
}

TEST_F(UiDrawListTest, CanvasGroupAlphasMultiplyDownTheHierarchy) {
    auto* c = MakeCanvas("C");
    GameObject* outer = MakeRect("Outer", c->transform(), Rect(0, 0, 100, 100));
    outer->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    GameObject* inner = MakeRect("Inner", outer->transform(), Rect(0, 0, 100, 100));
    inner->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    Image* img = MakeBox("img", inner->transform(), Rect(0, 0, 10, 10), Color(1, 1, 1, 0.8f));
    GameObject* free = MakeRect("Free", inner->transform(), Rect(0, 0, 100, 100));
    auto* ignoring = free->AddComponent<CanvasGroup>();
    ignoring->set_alpha(0.9f);
    // Cuts this branch off from both groups above, so its box gets 0.9 alone, while "img" gets 0.8
    // * 0.5 * 0.5 = 0.2.
    ignoring->set_ignoreParentGroups(true);
    MakeBox("free", free->transform(), Rect(0, 0, 10, 10));
    h.Tick();
    auto items = UiDrawList::Build();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.9f);
    EXPECT_FLOAT_EQ(CanvasGroup::Resolve(*img->gameObject()).alpha, 0.25f);

    // Zero at the top makes the product zero for "img", but the branch that ignores its parents is
    // untouched.
    outer->GetComponent<CanvasGroup>()->set_alpha(0);
    items = UiDrawList::Build();
    ASSERT_EQ(items.size(), 1u);  // the transparent one is left out
    EXPECT_EQ(items[0].source->gameObject()->name(), "free");
}

TEST_F(UiDrawListTest, NestedOverrideCanvasKeepsTheGroupAlphaAbove) {
    auto* c = MakeCanvas("C");
    GameObject* panel = MakeRect("Panel", c->transform(), Rect(0, 0, 100, 100));
    panel->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    GameObject* raised = MakeRect("Raised", panel->transform(), Rect(0, 0, 10, 10));
    // Sorting on its own does not detach the canvas from the groups above it: the 0.5 of Panel
    // still reaches its image.
    raised->AddComponent<Canvas>()->set_overrideSorting(true);
    raised->AddComponent<Image>();
    h.Tick();
    auto items = UiDrawList::Build();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
}

TEST_F(UiDrawListTest, RectsAreInTargetPixels) {
    // This screen size gives two pixels per canvas unit, so 10, 20, 30, 40 becomes 20, 40, 60, 80.
    Screen::SetSize(1080, 1920);
    auto* c = MakeCanvas("C");
    MakeBox("box", c->transform(), Rect(10, 20, 30, 40));
    h.Tick();
    auto items = UiDrawList::Build();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].rect, Rect(20, 40, 60, 80));
    UiDrawList::Options options;
    // An explicit scale replaces that of the screen, and a scale of one returns the canvas units
    // unchanged.
    options.pixelsPerUnit = Vec2(1, 1);
    EXPECT_EQ(UiDrawList::Build(options)[0].rect, Rect(10, 20, 30, 40));
}

TEST_F(UiDrawListTest, MaskClipsChildrenAndDropsWhatFallsOutside) {
    auto* c = MakeCanvas("C");
    GameObject* view = MakeBox("view", c->transform(), Rect(0, 0, 100, 100))->gameObject();
    view->AddComponent<RectMask2D>();
    // Spans 50 to 150 and so sticks out of the 100 wide mask: it is kept with a clip. The next box
    // starts at 200, touches no part of the mask and is dropped.
    MakeBox("inside", view->transform(), Rect(50, 50, 100, 100));
    MakeBox("outside", view->transform(), Rect(200, 200, 10, 10));
    h.Tick();
    auto items = UiDrawList::Build();
    ASSERT_EQ(Names(items), (std::vector<std::string>{"view", "inside"}));
    EXPECT_FALSE(items[0].clipped);  // the mask does not clip its own object
    EXPECT_TRUE(items[1].clipped);
    EXPECT_EQ(items[1].clip, Rect(0, 0, 100, 100));
}

TEST_F(UiDrawListTest, ImageFillAndSprite) {
    auto* c = MakeCanvas("C");
    auto tex = std::make_shared<Texture2D>(64, 32);
    // The sprite is the left half of a 64 wide texture, so its full u range is 0 to 0.5.
    auto sprite = Sprite::Create(tex, Rect(0, 0, 32, 32), "half");
    Image* bar = MakeBox("bar", c->transform(), Rect(0, 0, 200, 20));
    bar->set_sprite(sprite);
    bar->set_type(Image::Type::Filled);
    bar->set_fillMethod(Image::FillMethod::Horizontal);
    bar->set_fillAmount(0.25f);
    Image* pie = MakeBox("pie", c->transform(), Rect(0, 100, 50, 50));
    pie->set_type(Image::Type::Filled);
    pie->set_fillMethod(Image::FillMethod::Radial360);
    pie->set_fillAmount(0.4f);
    Image* empty = MakeBox("empty", c->transform(), Rect(0, 200, 50, 50));
    empty->set_type(Image::Type::Filled);
    // A fill of zero leaves nothing to draw, hence two items for three images.
    empty->set_fillAmount(0);
    h.Tick();
    auto items = UiDrawList::Build();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].rect, Rect(0, 0, 50, 20));
    // A quarter fill shortens both the box and the texture range: 200 * 0.25 = 50 pixels, and 0.5
    // * 0.25 = 0.125 in u.
    EXPECT_EQ(items[0].uv, Rect(0, 0, 0.125f, 1));
    EXPECT_EQ(items[0].texture, tex);
    EXPECT_EQ(items[1].radial.method, RadialFill::Method::Radial360);
    EXPECT_FLOAT_EQ(items[1].radial.amount, 0.4f);
    // A radial fill keeps the whole rectangle; the amount travels in `radial` for the renderer to
    // apply.
    EXPECT_EQ(items[1].rect, Rect(0, 100, 50, 50));
}

TEST_F(UiDrawListTest, SlicedImageMakesNinePieces) {
    auto* c = MakeCanvas("C");
    Image* panel = MakeBox("panel", c->transform(), Rect(0, 0, 100, 60));
    // Borders of 10 on every side leave 100 - 20 = 80 by 60 - 20 = 40 for the middle piece.
    panel->set_sprite(Sprite::Placeholder("frame", Vec2(30, 30), SpriteBorder{10, 10, 10, 10}));
    panel->set_type(Image::Type::Sliced);
    h.Tick();
    auto items = UiDrawList::Build();
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0].rect, Rect(0, 0, 10, 10));    // lower-left corner keeps its size
    EXPECT_EQ(items[4].rect, Rect(10, 10, 80, 40));  // the middle stretches
    // The last piece is the upper-right corner, unscaled, starting 10 short of each far edge.
    EXPECT_EQ(items[8].rect, Rect(90, 50, 10, 10));
}

TEST_F(UiDrawListTest, SetNativeSizeTakesTheSpriteSize) {
    auto* c = MakeCanvas("C");
    Image* icon = MakeBox("icon", c->transform(), Rect(0, 0, 10, 10));
    icon->set_sprite(Sprite::Placeholder("gem", Vec2(48, 24)));
    icon->SetNativeSize();
    EXPECT_EQ(icon->rectTransform()->rect().size(), Vec2(48, 24));
    RawImage* strip = MakeRect("strip", c->transform(), Rect(0, 0, 1, 1))->AddComponent<RawImage>();
    strip->set_texture(std::make_shared<Texture2D>(100, 400));
    // Shows a quarter of the texture's height, so the native size is 100 by 400 * 0.25 = 100. The
    // start at 3.5 lies outside 0 to 1 and must reach the item as it is.
    strip->set_uvRect(Rect(0, 3.5f, 1, 0.25f));
    strip->SetNativeSize();
    EXPECT_EQ(strip->rectTransform()->rect().size(), Vec2(100, 100));
    h.Tick();
    auto items = UiDrawList::Build();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].kind, UiDrawItem::Kind::RawImage);
    EXPECT_EQ(items[1].uv, Rect(0, 3.5f, 1, 0.25f));
}

TEST_F(UiDrawListTest, TextBecomesRunsPerStyleOrGlyphs) {
    auto* c = MakeCanvas("C");
    Text* t = MakeRect("label", c->transform(), Rect(0, 0, 500, 100))->AddComponent<Text>();
    t->set_fontSize(10);
    t->set_color(Color(1, 1, 1, 0.5f));
    // Each change of style starts a new run: plain, bold, then red.
    t->set_text("ab <b>cd</b><color=#FF0000>e</color>");
    h.Tick();
    auto items = UiDrawList::Build();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, UiDrawItem::Kind::TextRun);
    EXPECT_EQ(items[0].text, "ab ");
    EXPECT_FALSE(items[0].bold);
    EXPECT_EQ(items[1].text, "cd");
    EXPECT_TRUE(items[1].bold);
    // The first run has three characters of 6, counting its trailing space, so "cd" starts at 18.
    EXPECT_FLOAT_EQ(items[1].rect.x, 18);
    EXPECT_EQ(items[2].text, "e");
    // The tag replaces the red, green and blue, while the label's alpha of 0.5 stays in force.
    EXPECT_EQ(items[2].color, Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(items[0].fontSize, 10);

    UiDrawList::Options glyphs;
    glyphs.textAsGlyphs = true;
    items = UiDrawList::Build(glyphs);
    ASSERT_EQ(items.size(), 5u);  // the space draws nothing
    EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Glyph);
    // Since the space gives no item, "c" is third in the list although it is the fourth character;
    // its left edge still includes the space's advance.
    EXPECT_EQ(items[2].codepoint, U'c');
    EXPECT_EQ(items[2].corners[0], Vec2(18, items[2].rect.y));
}

TEST_F(UiDrawListTest, InlineSpritesDrawAsImages) {
    auto sheet = std::make_shared<SpriteSheet>(
        "icons", std::vector<std::shared_ptr<Sprite>>{Sprite::Placeholder("coin", Vec2(10, 10))});
    SpriteSheet::Register(sheet);
    auto* c = MakeCanvas("C");
    Text* t = MakeRect("label", c->transform(), Rect(0, 0, 500, 100))->AddComponent<Text>();
    t->set_fontSize(10);
    t->set_text("x<sprite=0>");
    h.Tick();
    auto items = UiDrawList::Build();
    ASSERT_EQ(items.size(), 2u);
    // The icon comes first in the list although it follows "x" in the string; its x of 6 shows
    // that it is still placed after that character.
    EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Image);
    EXPECT_EQ(items[0].sprite->name(), "coin");
    EXPECT_FLOAT_EQ(items[0].rect.x, 6);
    EXPECT_EQ(items[1].text, "x");
}

TEST_F(UiDrawListTest, NothingEnabledNoItems) {
    // No canvas has been made here, and the result must be an empty list rather than a failure.
    EXPECT_TRUE(UiDrawList::Build().empty());
}

}  // namespace
}  // namespace Tovu::Engine
