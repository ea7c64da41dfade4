/*
 * Checks the snap position against the same sum worked out from the fixture's scroll view and
 * target, one axis at a time.
 */
#include "core/widgets/ScrollRectExtensions.h"

#include <gtest/gtest.h>

#include "core/widgets/WidgetsTestSupport.h"

namespace Tovu::Core::UI {
namespace {

using Engine::Vec2;
using Engine::Vec3;

class ScrollRectExtensionsTest : public Testing::ScrollTest {};

TEST_F(ScrollRectExtensionsTest, SnapPositionIsTheNegatedSumOfViewportAndChildPositions) {
    // These are read before the call forces a layout pass, so the fixture's layout must already be
    // settled.
    const Vec3 viewport = scroll->viewport()->localPosition();
    const Vec3 child = target->localPosition();
    const Vec2 snap = ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(
        scroll, static_cast<Engine::RectTransform*>(target));
    EXPECT_FLOAT_EQ(snap.x, -(viewport.x + child.x));
    EXPECT_FLOAT_EQ(snap.y, -(viewport.y + child.y));
}

}  // namespace
}  // namespace Tovu::Core::UI
