/*
 * Drives one reward view, instantiated from the gold template, through themes, layouts and
 * quantities, and reads back its text, active objects, positions and colours. Tests go through the
 * fixture's Apply first, because the number format and the offset travel with theme and layout
 * rather than with the item. The material test edits the view's remembered material in place, so
 * that the darkened and restored colours can be checked against known numbers.
 */
#include "slot/rewardviews/TextRewardView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/TemplateRegistry.h"
#include "slot/rewardviews/RewardViewsTestSupport.h"

namespace Tovu::UI {
namespace {

using Engine::Color;
using Testing::Item;

class TextRewardViewTest : public Testing::RewardViewsTest {
protected:
    // The build scope closes with this constructor, so the view has woken and remembered its
    // offsets before a test body reads them.
    TextRewardViewTest() {
        Engine::SceneManager::BuildScope build;
        view = Engine::TemplateRegistry::Shared()
                   .Instantiate(RewardViewPaths::Gold, canvas->transform())
                   ->GetComponent<TextRewardView>();
    }
    void Apply(RewardTheme theme, RewardLayoutType layout, bool shortFormat = true,
               Engine::Vec2 offset = {}) {
        view->SetThemeAndLayout(theme, layout, {}, offset, shortFormat);
    }
    TextRewardView* view = nullptr;
};

TEST_F(TextRewardViewTest, ShortFormatAbbreviatesFromAThousandTheLongOneFromAMillion) {
    struct Case {
        bool shortFormat;
        std::int64_t quantity;
        const char* shown;
    };
    // 1500 separates the two formats, 999 lies just below the short format's threshold, and
    // 2500000 is past the long format's.
    for (const Case& c : {Case{true, 1500, "1.5K"}, Case{false, 1500, "1,500"}, Case{true, 999, "999"},
                          Case{false, 2500000, "2.5M"}}) {
        // The format flag goes in before the item, so the text that Set writes follows this row;
        // one view serves all rows, so nothing may linger from the row before.
        Apply(RewardTheme::Dark, RewardLayoutType::Horizontal, c.shortFormat);
        view->Set(Item("gold", c.quantity));
        EXPECT_EQ(view->ActiveText()->text(), c.shown) << c.quantity << " " << c.shortFormat;
        EXPECT_EQ(view->RewardType(), "gold");
    }
}

TEST_F(TextRewardViewTest, TheLayoutShowsOneTextAtItsPlacePlusTheOffset) {
    // Copied before the first Apply, so the expected places are measured from where the texts sat
    // when the view woke.
    const Engine::Vec2 horizontalAt = view->originalOffsetHorizontal;
    const Engine::Vec2 verticalAt = view->originalOffsetVertical;
    ASSERT_TRUE(view->initialized) << "remembered when the view woke";
    struct Case {
        RewardLayoutType layout;
        bool horizontal;
        bool vertical;
        Engine::Text* active;
    };
    for (const Case& c : {Case{RewardLayoutType::Vertical, false, true, view->verticalText.Get()},
                          Case{RewardLayoutType::None, false, false, view->verticalText.Get()},
                          Case{RewardLayoutType::Horizontal, true, false, view->horizontalText.Get()}}) {
        // The same offset is applied three times and must start from the remembered place each
        // time: x stays at +4 and does not grow to +8 and +12.
        Apply(RewardTheme::Dark, c.layout, true, Engine::Vec2(4, -6));
        EXPECT_EQ(view->horizontalText->gameObject()->activeSelf(), c.horizontal);
        EXPECT_EQ(view->verticalText->gameObject()->activeSelf(), c.vertical);
        EXPECT_EQ(view->ActiveText(), c.active);
        // Both texts move with the offset, whichever of them is shown.
        EXPECT_FLOAT_EQ(view->horizontalText->rectTransform()->anchoredPosition().x, horizontalAt.x + 4);
        EXPECT_FLOAT_EQ(view->verticalText->rectTransform()->anchoredPosition().y, verticalAt.y - 6);
    }
}

// Dimmed darkens the text's own material (face x 0.6, opaque; outline x 0.5 at 0.75; no face picture), on a
// copy, however often it is applied; every other theme gives the text back its own material.
TEST_F(TextRewardViewTest, TheDimmedThemeDarkensACopyOfTheTextsOwnMaterial) {
    Apply(RewardTheme::Dark, RewardLayoutType::Horizontal);
    const std::shared_ptr<RewardMaterial> own = view->originalMaterial;
    ASSERT_NE(own, nullptr);
    // This pointer shares the view's own material, so the edits reach it. Green 0.5 x 0.6 gives
    // 0.3 and outline red 0.8 x 0.5 gives 0.4, while the face alpha of 0.5 shows that dimming sets
    // it to 1 instead of scaling it.
    own->faceColor = Color(1, 0.5f, 1, 0.5f);
    own->outlineColor = Color(0.8f, 0.4f, 0.2f, 1);
    own->faceTexture = Engine::Sprite::Placeholder("Face", Engine::Vec2(4, 4));

    // The second round catches darkening of an already dimmed copy, which would take face red from
    // 0.6 to 0.36.
    for (int time = 0; time < 2; ++time) {
        Apply(RewardTheme::Dimmed, RewardLayoutType::Horizontal);
        const std::shared_ptr<RewardMaterial> dimmed = view->TextMaterial();
        ASSERT_NE(dimmed, nullptr);
        EXPECT_NE(dimmed, own);
        EXPECT_EQ(dimmed->faceColor, Color(0.6f, 0.3f, 0.6f, 1)) << time;
        EXPECT_FLOAT_EQ(dimmed->outlineColor.r, 0.4f);
        EXPECT_FLOAT_EQ(dimmed->outlineColor.g, 0.2f);
        EXPECT_FLOAT_EQ(dimmed->outlineColor.a, 0.75f);
        EXPECT_EQ(dimmed->faceTexture, nullptr);
        EXPECT_EQ(view->horizontalText->tint(), dimmed->faceColor);
    }
    EXPECT_EQ(own->faceColor, Color(1, 0.5f, 1, 0.5f)) << "the own material is untouched";
    for (const RewardTheme theme : {RewardTheme::Light, RewardTheme::Plain, RewardTheme::Dark}) {
        Apply(theme, RewardLayoutType::Horizontal);
        // Compares pointers: the text must wear the very same material again, not a copy with
        // equal colours.
        EXPECT_EQ(view->TextMaterial(), own);
        EXPECT_EQ(view->horizontalText->tint(), own->faceColor);
        // The icon takes its colour from the material of the applied theme, while the text returns
        // to one material for all three.
        const auto& iconMaterial = theme == RewardTheme::Plain   ? view->plainThemeMat
                                   : theme == RewardTheme::Light ? view->lightThemeMat
                                                                 : view->darkThemeMat;
        EXPECT_EQ(view->icon->tint(), iconMaterial->faceColor);
    }
}

}  // namespace
}  // namespace Tovu::UI
