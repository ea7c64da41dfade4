#include "core/text/TextRevealer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphMetrics.h"
#include "engine/ui/UiFactory.h"

namespace {

using Tovu::Core::UI::VertexAttributeModifier;
using namespace Tovu::Engine;

// Holds the scene objects that a reveal touches, each in a state where its effect can be seen: the
// bar has no width and the particle objects are inactive.
class TextRevealerTest : public testing::Test {
protected:
    TextRevealerTest() {
        GlyphMetrics::Reset();
        h.scene();
        canvas = UiFactory::CreateCanvas("Canvas");
        label = UiFactory::CreateText("Title", canvas->transform(), "REVEAL", 20, {400, 40});
        label->set_wordWrapping(false);
        gradient = UiFactory::CreateImage("Gradient", canvas->transform(), {0, 30});
        for (int i = 0; i < 2; ++i) {
            GameObject* o = GameObject::Create("Sparkles" + std::to_string(i), canvas->transform());
            o->SetActive(false);
            particles.push_back(o->AddComponent<ParticleSystem>());
        }
    }

    // The revealer, enabled at once on its own object.
    TextRevealer* Reveal(bool withModifier) {
        // The scope covers the wiring because OnEnable reads text and gradient straight away.
        SceneManager::BuildScope build(h.scenes());
        auto* revealer = GameObject::Create("Revealer", canvas->transform())->AddComponent<TextRevealer>();
        revealer->text = label;
        revealer->gradient = gradient;
        // Linear easing lets the tests compute progress as elapsed time over duration.
        revealer->easeType = Ease::Linear;
        if (withModifier) {
            modifier = label->gameObject()->AddComponent<VertexAttributeModifier>();
            revealer->modifier = modifier;
        }
        for (auto* ps : particles) {
            revealer->particleSystem.push_back(ps);
        }
        return revealer;
    }
    RectTransform* bar() const { return gradient->gameObject()->rectTransform(); }
    float LiftAtQuarter() const {
        // The third of six characters: baseline point a fifth of the way up its quad.
        const auto& c = label->textInfo().characters[1];
        // Averaging left and right corners gives the middle of each edge, so a turn about the
        // baseline point drops out and the lift remains. With bottom -4, top 16 and baseline 0 the
        // result is -4 + 0.2 x 20 = 0.
        const float bottom = (c.vertices[0].y + c.vertices[3].y) / 2;
        const float top = (c.vertices[1].y + c.vertices[2].y) / 2;
        return bottom + 0.2f * (top - bottom) - c.baseline;
    }

    EngineHarness h;
    Canvas* canvas = nullptr;
    Text* label = nullptr;
    Image* gradient = nullptr;
    std::vector<ParticleSystem*> particles;
    VertexAttributeModifier* modifier = nullptr;
};

// Six stand-in glyphs at size 20 are 72 wide.
constexpr float kWidth = 72;

// Runs without a modifier, which also shows that the bend is optional.
TEST_F(TextRevealerTest, StartsTheParticlesAndSweepsTheGradientAfterTheDelay) {
    Reveal(false);
    for (auto* ps : particles) {
        EXPECT_TRUE(ps->gameObject()->activeSelf());
        EXPECT_EQ(ps->emission.rateOverDistance, 25);
    }
    EXPECT_EQ(bar()->anchoredPosition(), Vec2(-kWidth / 2 - 125, 0));

    // Frame by frame: no growth during the 2 s delay, then linear over 1 s to the text's width + 2.
    float last = 0;
    // 200 frames at 60 per second last about 3.33 seconds, past the end of the sweep at 3.
    for (int frame = 1; frame <= 200; ++frame) {
        h.Tick();
        const float t = static_cast<float>(frame) / 60.f;
        const float w = bar()->sizeDelta().x;
        EXPECT_FLOAT_EQ(bar()->sizeDelta().y, 30);
        // The small margins send frames 120 and 180, exactly 2 and 3 seconds, to the tolerant
        // branch, where rounding cannot upset them.
        if (t < 2 - 1e-4f) {
            EXPECT_FLOAT_EQ(w, 0) << "frame " << frame;
        } else if (t > 3 + 1e-4f) {
            EXPECT_FLOAT_EQ(w, kWidth + 2) << "frame " << frame;
        } else {
            EXPECT_GE(w, last) << "frame " << frame;
            // The bar grows by 74 / 60, about 1.23, per frame, so 1.5 allows the tween to be one
            // frame off.
            EXPECT_NEAR(w, (t - 2) * (kWidth + 2), 1.5f) << "frame " << frame;
        }
        last = w;
    }
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(TextRevealerTest, StraightensTheModifiersBendOverThreeSeconds) {
    Reveal(true);
    ASSERT_NE(modifier, nullptr);
    const float startLift = LiftAtQuarter();
    // A clear bend at the start keeps the proportional checks below from passing with zero on both
    // sides.
    EXPECT_GT(startLift, 5);
    float lastScale = modifier->CurveScale;
    for (int frame = 1; frame <= 200; ++frame) {
        h.Tick();
        const float t = static_cast<float>(frame) / 60.f;
        EXPECT_LE(modifier->CurveScale, lastScale) << "frame " << frame;
        // One frame changes the scale by 1/180, about 0.006, well within the tolerance.
        EXPECT_NEAR(modifier->CurveScale, std::max(0.f, 1 - t / 3), 0.02f) << "frame " << frame;
        // The label follows within the frame.
        EXPECT_NEAR(LiftAtQuarter(), startLift * modifier->CurveScale, 0.05f) << "frame " << frame;
        lastScale = modifier->CurveScale;
    }
    EXPECT_EQ(modifier->CurveScale, 0);
    EXPECT_NEAR(LiftAtQuarter(), 0, 1e-4);
}

// Disables the component after 1 second and runs to 3.5, when both tweens should have finished.
TEST_F(TextRevealerTest, DisablingDoesNotStopTheSweepAndEnablingPlaysAgain) {
    TextRevealer* revealer = Reveal(true);
    h.RunFor(1);
    revealer->set_enabled(false);
    h.RunFor(2.5);
    EXPECT_FLOAT_EQ(bar()->sizeDelta().x, kWidth + 2);
    EXPECT_EQ(modifier->CurveScale, 0);

    // Width and scale are put back by hand, because OnEnable resets neither before it starts the
    // tweens.
    bar()->set_sizeDelta(Vec2(0, 30));
    modifier->CurveScale = 1;
    revealer->set_enabled(true);
    h.RunFor(2.5);
    // 2.5 seconds is the 2 second delay plus half the sweep, so half of 74 is expected, 37.
    EXPECT_NEAR(bar()->sizeDelta().x, (kWidth + 2) / 2, 1.5f);
}

TEST_F(TextRevealerTest, ModifierFollowsItsScaleAndTheLabel) {
    modifier = label->gameObject()->AddComponent<VertexAttributeModifier>();
    const float lift = LiftAtQuarter();
    EXPECT_GT(lift, 5);
    // Only the field is changed, with no Refresh, so the modifier has to notice it during the
    // tick.
    modifier->CurveScale = 0.5f;
    h.Tick();
    EXPECT_NEAR(LiftAtQuarter(), lift / 2, 1e-3);
    label->set_text("REVEAL");  // same text: nothing to do
    label->set_text("SHOWN!");
    h.Tick();
    EXPECT_NEAR(LiftAtQuarter(), lift / 2, 1e-3);
}

}  // namespace
