/*
 * Checks the centring through real labels on a canvas, with the harness advancing frames by hand.
 * The fixture builds a label away from its centred place, and the tests compare its anchored x, or
 * the computed middle of its text, with the offset. Expected numbers follow from the fixed glyph
 * width, so a text's length alone gives its width.
 */
#include "core/text/CenterText.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphMetrics.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Core::UI {
namespace {

using Engine::Text;
using Engine::TextAnchor;
using Engine::UiFactory;
using Engine::Vec2;

// Stand-in glyphs are 0.6 x the size wide: 12 units at size 20.
constexpr float kGlyph = 12;

class CenterTextTest : public testing::Test {
protected:
    CenterTextTest() {
        // The metrics are reset before a label exists, because the expected positions count on
        // glyphs 12 wide.
        Engine::GlyphMetrics::Reset();
        h.scene();
        canvas = UiFactory::CreateCanvas("Canvas");
    }

    // A left-aligned label pivoted on its left edge, centred by a CenterText with `offset`.
    CenterText* Make(const std::string& text, int offset) {
        Engine::SceneManager::BuildScope build(h.scenes());
        label = UiFactory::CreateText("Amount", canvas->transform(), text, 20, {400, 40});
        label->set_alignment(TextAnchor::MiddleLeft);
        label->set_wordWrapping(false);
        rt = label->gameObject()->rectTransform();
        rt->set_pivot(Vec2(0, 0.5f));
        // Neither coordinate matches an expected centred x, so a missing move shows, and 17 is the
        // y that must survive.
        rt->set_anchoredPosition(Vec2(33, 17));
        auto* center = label->gameObject()->AddComponent<CenterText>();
        center->offset = offset;
        return center;
    }
    // The middle of the text's bounds, in the parent's space.
    float TextCentreX() const {
        const Engine::Rect b = label->textBounds();
        // The bounds are measured from the pivot, so the anchored x is added to reach the parent's
        // space.
        return rt->anchoredPosition().x + b.x + b.width / 2;
    }

    Engine::EngineHarness h;
    Engine::Canvas* canvas = nullptr;
    Text* label = nullptr;
    Engine::RectTransform* rt = nullptr;
};

TEST_F(CenterTextTest, CentresTheTextOnTheOffsetWhenEnabledKeepingY) {
    for (int offset : {0, 100, -40}) {
        CenterText* center = Make("12345", offset);
        EXPECT_EQ(center->uiText.Get(), label);
        // Five glyphs are 60 wide, half of that 30: offset 100 gives x 70, and -40 gives -70.
        EXPECT_FLOAT_EQ(rt->anchoredPosition().x, static_cast<float>(offset) - 5 * kGlyph / 2) << offset;
        EXPECT_FLOAT_EQ(TextCentreX(), static_cast<float>(offset)) << offset;
        EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 17);
    }
}

TEST_F(CenterTextTest, MovesAgainOnlyWhenTheCharacterCountChanges) {
    CenterText* center = Make("1,000", 0);
    // This update stores the count of 5. Without it, the next tick would see 0 change to 5 and
    // undo the move made by hand below.
    h.Tick();
    EXPECT_EQ(center->characterCount, 5);
    EXPECT_FLOAT_EQ(TextCentreX(), 0);

    // Moved by someone else; the same number of characters leaves it there, frame after frame.
    rt->set_anchoredPosition(Vec2(7, 17));
    label->set_text("2,000");
    for (int i = 0; i < 5; ++i) {
        h.Tick();
        EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 7) << "frame " << i;
    }

    // A longer text is centred in the next frame's update.
    label->set_text("10,000");
    // Setting the text moves nothing by itself; the component notices in its own update.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 7);
    h.Tick();
    EXPECT_EQ(center->characterCount, 6);
    // Six glyphs are 72 wide, so x becomes -36.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -6 * kGlyph / 2);
    EXPECT_FLOAT_EQ(TextCentreX(), 0);
}

TEST_F(CenterTextTest, AnEmptyTextSitsOnTheOffset) {
    CenterText* center = Make("", 50);
    // An empty text has no width to halve, so x is the offset itself.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 50);
    label->set_text("ab");
    h.Tick();
    EXPECT_EQ(center->characterCount, 2);
    EXPECT_FLOAT_EQ(TextCentreX(), 50);
}

TEST_F(CenterTextTest, WithoutALabelItDoesNothing) {
    auto* o = Engine::GameObject::CreateUI("Bare", canvas->transform());
    o->rectTransform()->set_anchoredPosition(Vec2(5, 5));
    auto* center = o->AddComponent<CenterText>();
    h.RunFrames(3);
    // Waking found no label, so each update returns before it touches the position.
    EXPECT_FALSE(center->uiText.IsAlive());
    EXPECT_EQ(o->rectTransform()->anchoredPosition(), Vec2(5, 5));
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::Core::UI
