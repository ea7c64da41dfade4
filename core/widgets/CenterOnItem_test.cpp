/*
 * Runs CenterOnItem::Perform on the shared scroll fixture and samples the content's anchored y
 * during and after the move.
 */
#include "core/widgets/CenterOnItem.h"

#include <gtest/gtest.h>

#include "core/widgets/WidgetsTestSupport.h"

namespace Tovu::Core::UI {
namespace {

using Engine::Vec2;

class CenterOnItemTest : public Testing::ScrollTest {};

TEST_F(CenterOnItemTest, CenterOnItemTweensTheContentsYToBringTheItemIntoView) {
    // Repeats the routine's own measurement, and does so before the start because the tween moves
    // the content.
    const float contentY = scroll->transform()->InverseTransformPoint(content->position()).y;
    const float targetY = scroll->transform()->InverseTransformPoint(target->position()).y;
    const float expected = contentY - targetY;
    ASSERT_FLOAT_EQ(expected, -700.f);
    Engine::RoutineHandle routine = host->StartRoutine(CenterOnItem::Perform(target, content, scroll, 0.5f));
    h.RunFor(0.25);
    // Halfway in time the y only has to lie strictly between start and end, so the check does not
    // depend on the default ease.
    const float halfway = content->anchoredPosition().y;
    EXPECT_LT(halfway, 0.f);
    EXPECT_GT(halfway, expected);
    EXPECT_TRUE(routine.IsRunning());
    h.RunFor(0.3);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, expected);
    // The routine gets one more frame to resume after the tween has completed.
    h.Tick();
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_TRUE(failures.empty());
}

TEST_F(CenterOnItemTest, ATimeOfZeroMovesAtOnceAndACurveShapesTheMove) {
    host->StartRoutine(CenterOnItem::Perform(target, content, scroll, 0.f));
    h.Tick();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, -700.f);

    // Without this reset the second tween would start at its own goal, -700, and the check for 0
    // would fail.
    content->set_anchoredPosition(Vec2(0, 0));
    // A curve that stays at 0 until the very end.
    Engine::AnimationCurve late({Engine::Keyframe(0, 0), Engine::Keyframe(0.99f, 0), Engine::Keyframe(1, 1)});
    host->StartRoutine(CenterOnItem::Perform(target, content, scroll, 1.f, late));
    // Half a second is half of the curve, which holds 0 up to 0.99.
    h.RunFor(0.5);
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 1.f);
    h.RunFor(0.6);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, -700.f);
}

}  // namespace
}  // namespace Tovu::Core::UI
