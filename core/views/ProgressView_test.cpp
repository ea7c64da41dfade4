/*
 * Steps a progress bar frame by frame and checks the fill against the easing rule, the downward
 * jump and the cases with a missing part. The fixture shares one percent asset with the view, so a
 * test moves the target through SetValue and reads the result from the image after a tick.
 */
#include "core/views/ProgressView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/variables/IntVar.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Image.h"

namespace Tovu {
namespace {

constexpr float kDt = Engine::EngineHarness::kFrame;

class ProgressViewTest : public ::testing::Test {
protected:
    ProgressViewTest() : percent(std::make_shared<Core::IntVar>(0)) {
        h.scene();
        Engine::GameObject* o = Engine::GameObject::CreateUI("Bar", nullptr);
        image = o->AddComponent<Engine::Image>();
        image->set_fillAmount(0);
        view = o->AddComponent<ProgressView>();
        view->bar = image;
        view->progress = percent;
    }

    // Frames from the current fill toward `target` while the bar eases: each one checked against the rule.
    void ExpectEasing(float target, int frames) {
        for (int frame = 1; frame <= frames; ++frame) {
            // Read before the tick, since the expected step depends on the fill the frame starts
            // from; errors therefore do not add up over the frames.
            const float before = image->fillAmount();
            h.Tick(kDt);
            const float expected = before + (target - before) * std::min(1.f, kDt * view->fillSpeed);
            EXPECT_NEAR(image->fillAmount(), expected, 1e-5f) << "frame " << frame;
        }
    }

    Engine::EngineHarness h;
    std::shared_ptr<Core::IntVar> percent;
    Engine::Image* image = nullptr;
    ProgressView* view = nullptr;
};

TEST_F(ProgressViewTest, RisesSmoothlyAndJumpsDownUnlessEmptyingIsAllowed) {
    struct Case {
        bool allowEmptying;
        bool jumpsDown;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        view->allowEmptying = c.allowEmptying;
        // The first case leaves the fill at 0.2, so the second needs its own start from empty.
        image->set_fillAmount(0);
        percent->SetValue(80);
        ExpectEasing(0.8f, 5);
        // With frames of about 1/60 s and a speed of 10, each step covers a sixth of the gap;
        // after five, 0.8 × (1 − (5/6)⁵) is about 0.48.
        EXPECT_GT(image->fillAmount(), 0.4f);
        EXPECT_LT(image->fillAmount(), 0.8f);
        h.RunFor(2.0, kDt);
        EXPECT_NEAR(image->fillAmount(), 0.8f, 1e-3f);

        percent->SetValue(20);
        if (c.jumpsDown) {
            h.Tick(kDt);
            EXPECT_FLOAT_EQ(image->fillAmount(), 0.2f);
        } else {
            ExpectEasing(0.2f, 5);
            EXPECT_GT(image->fillAmount(), 0.2f);
            // Going down, about 0.4 of the 0.6 gap is left after five frames, which puts the fill
            // near 0.44.
            EXPECT_LT(image->fillAmount(), 0.6f);
        }
    }
}

TEST_F(ProgressViewTest, AFastFillTakesTheTargetInOneFrame) {
    // One frame times this speed is far above 1, so the cap turns the step into the whole gap.
    view->fillSpeed = 1000;
    percent->SetValue(50);
    h.Tick(kDt);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
}

TEST_F(ProgressViewTest, WithoutItsImageOrAssetNothingMoves) {
    view->progress = nullptr;
    h.RunFrames(3, kDt);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
    // The asset returns before the image is taken away, so the second half tests the missing image
    // alone.
    view->progress = percent;
    view->bar = nullptr;
    percent->SetValue(100);
    h.RunFrames(3, kDt);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu
