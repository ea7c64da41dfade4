/*
 * Checks a bar of 100×30 with the default maxWidth of 800, set directly and animated frame by
 * frame. Run wraps the animation so that `ended` shows when the awaited routine has finished.
 */
#include "core/views/ValueProgressView.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/tween/Ease.h"

namespace Tovu::UI {
namespace {

using Engine::Vec2;

constexpr float kDt = Engine::EngineHarness::kFrame;

class ValueProgressViewTest : public ::testing::Test {
protected:
    ValueProgressViewTest() {
        h.scene();
        Engine::GameObject* o = Engine::GameObject::CreateUI("Bar", nullptr);
        rect = o->rectTransform();
        rect->set_sizeDelta(Vec2(100, 30));
        view = o->AddComponent<ValueProgressView>();
    }

    // `ended` turns true after the inner routine returns, so it marks the end of the wait and not
    // merely the last width.
    Engine::Routine Run(float target, bool refresh, float time) {
        co_await view->AnimateProgress(target, refresh, time);
        ended = true;
    }

    Engine::EngineHarness h;
    Engine::RectTransform* rect = nullptr;
    ValueProgressView* view = nullptr;
    bool ended = false;
};

TEST_F(ValueProgressViewTest, SetGivesTheWidthAtOnceAndKeepsTheHeight) {
    // The fixture never assigns the rectangle; the view took it from its own object on waking.
    EXPECT_EQ(view->rectTransform.Get(), rect);
    view->Set(0.25f);
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 200);
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 30);
    view->Set(1);
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 800);
}

TEST_F(ValueProgressViewTest, ARefreshGrowsFromZeroOverTheDefaultTimeWithItsEase) {
    view->StartRoutine(Run(0.5f, true, -1));
    // Fifty-nine frames stop one short of the default second. As the duration is 1, the elapsed
    // time is also the input of the ease, and 0.5 × 800 gives the 400 it scales.
    for (int frame = 1; frame <= 59; ++frame) {
        h.Tick(kDt);
        const float t = static_cast<float>(frame) * kDt;
        EXPECT_NEAR(rect->sizeDelta().x, 400 * Engine::EvaluateEase(Engine::Ease::InOutSine, t), 0.5f)
            << "frame " << frame;
        EXPECT_FLOAT_EQ(rect->sizeDelta().y, 30);
        EXPECT_FALSE(ended) << "frame " << frame;
    }
    EXPECT_TRUE(h.RunUntil([&] { return ended; }, 0.1, kDt));
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 400);
}

TEST_F(ValueProgressViewTest, WithoutARefreshItRunsFromTheWidthItHasOverTheGivenTime) {
    view->fillEase = Engine::Ease::Linear;
    view->Set(0.5f);
    view->StartRoutine(Run(1, false, 0.5f));
    // Fifteen frames are half of the 0.5 seconds, so the linear run from 400 to 800 stands at 400
    // + 400 × 0.5 = 600.
    h.RunFrames(15, kDt);
    EXPECT_NEAR(rect->sizeDelta().x, 600, 0.5f);
    // At 29 frames in total the tween is one frame short of its end.
    h.RunFrames(14, kDt);
    EXPECT_LT(rect->sizeDelta().x, 800);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(h.RunUntil([&] { return ended; }, 0.1, kDt));
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 800);
}

}  // namespace
}  // namespace Tovu::UI
