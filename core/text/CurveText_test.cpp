#include "core/text/CurveText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphMetrics.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Core::UI {
namespace {

using Engine::Keyframe;
using Engine::Text;
using Engine::UiFactory;
using Engine::Vec2;

class CurveTextTest : public testing::Test {
protected:
    CurveTextTest() {
        Engine::GlyphMetrics::Reset();
        h.scene();
        canvas = UiFactory::CreateCanvas("Canvas");
        label = UiFactory::CreateText("Title", canvas->transform(), "ABCDEFGHIJ", 20, {400, 40});
        label->set_wordWrapping(false);
    }

    // How far each character's baseline point was lifted. With the stand-in metrics a glyph's baseline lies
    // a fifth of the way up from its bottom edge to its top edge, so the point can be found on the bent quad.
    std::vector<float> Lifts() const {
        std::vector<float> out;
        for (const auto& c : label->textInfo().characters) {
            const auto& v = c.vertices;
            const float bottom = (v[0].y + v[3].y) / 2;
            const float top = (v[1].y + v[2].y) / 2;
            out.push_back(bottom + 0.2f * (top - bottom) - c.baseline);
        }
        return out;
    }
    // The turn of a character's bottom edge, in degrees (counter-clockwise positive).
    float Turn(int i) const {
        const auto& v = label->textInfo().characters[static_cast<std::size_t>(i)].vertices;
        return std::atan2(v[3].y - v[0].y, v[3].x - v[0].x) * 57.29578f;
    }
    bool IsFlat() const {
        for (float lift : Lifts()) {
            if (std::fabs(lift) > 1e-4f) {
                return false;
            }
        }
        return true;
    }

    Engine::EngineHarness h;
    Engine::Canvas* canvas = nullptr;
    Text* label = nullptr;
};

TEST_F(CurveTextTest, DefaultCurveLiftsTenCharactersAtTheirQuarterPoints) {
    auto* curve = label->gameObject()->AddComponent<CurveText>();
    ASSERT_EQ(curve->VertexCurve.length(), 5);
    const std::vector<float> lifts = Lifts();
    ASSERT_EQ(lifts.size(), 10u);
    // Character centres sit at 0.05, 0.15, ... of the width; 0.25 and 0.75 are the curve's peaks of 2,
    // times the scale 1 x 10 characters.
    EXPECT_NEAR(lifts[2], 20, 1e-3);
    EXPECT_NEAR(lifts[7], 20, 1e-3);
    for (float lift : lifts) {
        EXPECT_LE(lift, 20 + 1e-3);
        EXPECT_GE(lift, 0);
    }
    for (int i : {0, 4, 5, 9}) {
        EXPECT_LT(lifts[static_cast<std::size_t>(i)], 3) << "character " << i;
    }
    // Characters follow the slope: rising before a peak, falling after it, level on it.
    EXPECT_GT(Turn(0), 10);
    EXPECT_LT(Turn(4), -10);
    EXPECT_NEAR(Turn(2), 0, 0.5);
}

TEST_F(CurveTextTest, BendingAgainDoesNotPileUp) {
    auto* curve = label->gameObject()->AddComponent<CurveText>();
    const std::vector<float> first = Lifts();
    curve->ApplyTextCurve(true);
    curve->ApplyTextCurve(true);
    const std::vector<float> again = Lifts();
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(again[i], first[i], 1e-4) << i;
    }
}

TEST_F(CurveTextTest, BendsOnEnableAndOnceMoreOnTheNextFrameThenOnlyOnTransformChanges) {
    auto* curve = label->gameObject()->AddComponent<CurveText>();
    EXPECT_NEAR(Lifts()[2], 20, 1e-3);

    // A new text lays out flat; the enable's second bend comes with the next frame.
    label->set_text("0123456789");
    EXPECT_TRUE(IsFlat());
    h.Tick();
    EXPECT_NEAR(Lifts()[2], 20, 1e-3);

    // From now on a new text stays flat, frame after frame, until the transform changes.
    h.Tick();
    label->set_text("abcdefghij");
    for (int i = 0; i < 5; ++i) {
        h.Tick();
        EXPECT_TRUE(IsFlat()) << "frame " << i;
    }
    label->gameObject()->rectTransform()->set_anchoredPosition(Vec2(0, 30));
    h.Tick();
    EXPECT_NEAR(Lifts()[7], 20, 1e-3);

    // Asked by whoever changed the text.
    label->set_text("ABCDEFGHIJ");
    EXPECT_TRUE(IsFlat());
    curve->ApplyTextCurve(true);
    EXPECT_NEAR(Lifts()[7], 20, 1e-3);
}

TEST_F(CurveTextTest, ScaleAndCurveTakeEffectAtTheNextGetProperties) {
    auto* curve = label->gameObject()->AddComponent<CurveText>();
    curve->CurveScale = 2;
    curve->ApplyTextCurve(true);
    EXPECT_NEAR(Lifts()[2], 20, 1e-3);  // still the scale taken on enable

    curve->set_enabled(false);
    curve->set_enabled(true);
    EXPECT_EQ(curve->old_CurveScale, 2);
    EXPECT_NEAR(Lifts()[2], 40, 1e-3);

    // The authoring tools change the curve and force a bend.
    auto keys = curve->VertexCurve.keys();
    keys[1].value = 3;
    curve->VertexCurve.set_keys(keys);
    curve->force = true;
    curve->OnValidate();
    EXPECT_FALSE(curve->force);
    EXPECT_NEAR(Lifts()[2], 60, 1e-3);
}

TEST_F(CurveTextTest, AnUnforcedBendOfAnUnchangedLabelWithTheSameCurveDoesNothing) {
    auto* curve = label->gameObject()->AddComponent<CurveText>();
    auto& info = label->textInfo();
    info.characters[0].vertices[0] = Vec2(-999, -999);  // a mark that a fresh layout would wipe

    curve->ApplyTextCurve(false);
    EXPECT_EQ(label->textInfo().characters[0].vertices[0], Vec2(-999, -999));

    // A different second key (edited, not yet taken) makes it bend, still with the curve it took.
    auto keys = curve->VertexCurve.keys();
    keys[1].value = 5;
    curve->VertexCurve.set_keys(keys);
    curve->ApplyTextCurve(false);
    EXPECT_NE(label->textInfo().characters[0].vertices[0], Vec2(-999, -999));
    EXPECT_NEAR(Lifts()[2], 20, 1e-3);

    // So does a changed label.
    curve->GetProperties();
    label->set_fontSize(10);
    curve->ApplyTextCurve(false);
    EXPECT_NEAR(Lifts()[2], 50, 1e-3);  // 5 x 10 characters
}

TEST_F(CurveTextTest, EdgeCasesLeaveTheLabelAlone) {
    auto* curve = label->gameObject()->AddComponent<CurveText>();
    // No characters.
    label->set_text("");
    curve->ApplyTextCurve(true);
    curve->ApplyTextCurve(false);
    EXPECT_EQ(label->characterCount(), 0);
    // Only white space: characters without width.
    label->set_text("   ");
    curve->ApplyTextCurve(true);
    EXPECT_TRUE(IsFlat());
    // Curves too short to compare still bend.
    label->set_text("ABCDEFGHIJ");
    curve->VertexCurve = Engine::AnimationCurve({Keyframe(0, 1)});
    curve->GetProperties();
    curve->ApplyTextCurve(false);
    EXPECT_NEAR(Lifts()[0], 10, 1e-3);
    label->textInfo().characters[0].vertices[0] = Vec2(-999, -999);
    curve->ApplyTextCurve(false);  // unchanged label, but nothing to compare: bent again
    EXPECT_NE(label->textInfo().characters[0].vertices[0], Vec2(-999, -999));
    // Without the copied curve nothing happens.
    curve->old_curve.reset();
    label->set_text("ABCDEFGHIJ ");
    curve->ApplyTextCurve(true);
    EXPECT_TRUE(IsFlat());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(CurveTextTest, WithoutALabelNothingHappens) {
    auto* o = Engine::GameObject::CreateUI("Bare", canvas->transform());
    auto* curve = o->AddComponent<CurveText>();
    curve->ApplyTextCurve(true);
    o->rectTransform()->set_anchoredPosition(Vec2(1, 1));
    h.RunFrames(2);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::Core::UI
