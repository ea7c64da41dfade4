/*
 * Takes one component through a 9:16 screen, a wider screen, an outside write to its scale, a
 * forced rescale and a disable. The steps share one object, so each expectation builds on the
 * ratio cached by the step before.
 */
#include "core/widgets/UIScaleRatioFix.h"

#include <gtest/gtest.h>

#include "core/widgets/WidgetsTestSupport.h"
#include "engine/device/Screen.h"

namespace Tovu::Core::UI {
namespace {

using Engine::GameObject;
using Engine::Vec3;

class UIScaleRatioFixTest : public Testing::WidgetsTest {};

TEST_F(UIScaleRatioFixTest, ScaleRatioFixKeepsTheDefaultOn9By16AndScalesWiderScreensOnTheNextFrame) {
    Engine::Screen::SetSize(540, 960);
    UIScaleRatioFix* fix = nullptr;
    {
        // The component wakes when this scope closes, so a defaultScale set inside it is already
        // in place for the first check.
        Engine::SceneManager::BuildScope build;
        fix = GameObject::CreateUI("Panel", canvas->transform())->AddComponent<UIScaleRatioFix>();
        fix->defaultScale = 2;
    }
    EXPECT_FALSE(UIScaleRatioFix::IsActive());
    EXPECT_EQ(fix->transform()->localScale(), Vec3(2, 2, 2));

    Engine::Screen::SetSize(768, 1024);  // 3:4, ratio 0.75
    EXPECT_TRUE(UIScaleRatioFix::IsActive());
    EXPECT_EQ(fix->transform()->localScale(), Vec3(2, 2, 2));
    h.Tick();
    // 0.5625 / 0.75 x 2 = 1.5.
    EXPECT_FLOAT_EQ(fix->transform()->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(fix->transform()->localScale().y, 1.5f);
    EXPECT_FLOAT_EQ(fix->transform()->localScale().z, 2.f);
    EXPECT_FLOAT_EQ(fix->cachedRatio, 0.75f);

    // 9 differs from both 1.5 and 2, so a write by Update would show.
    fix->transform()->set_localScale(Vec3(9, 9, 9));
    h.Tick();
    EXPECT_EQ(fix->transform()->localScale(), Vec3(9, 9, 9)) << "an unchanged ratio is not applied again";
    fix->ForceScaleView();
    EXPECT_FLOAT_EQ(fix->transform()->localScale().x, 1.5f);
    fix->set_enabled(false);
    EXPECT_FLOAT_EQ(fix->cachedRatio, -1.f);
}

}  // namespace
}  // namespace Tovu::Core::UI
