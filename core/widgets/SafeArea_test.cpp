/*
 * Checks how the widget rewrites its element's anchors on a simulated screen of 1000 by 2000
 * pixels. The fixture sets the screen and its safe area first; MakeArea then builds an element
 * whose anchors span its parent and lets it wake. The tests compare the anchors afterwards, and
 * pick the lines that fitting the top edge leaves in the log out by their prefix.
 */
#include "core/widgets/SafeArea.h"

#include <gtest/gtest.h>

#include <string>

#include "core/widgets/WidgetsTestSupport.h"
#include "engine/device/Screen.h"
#include "engine/scene/RectTransform.h"

namespace Tovu::UI {
namespace {

using Engine::Rect;
using Engine::Vec2;

class SafeAreaTest : public Core::UI::Testing::WidgetsTest {
protected:
    SafeAreaTest() {
        Engine::Screen::SetSize(1000, 2000);
        // The rectangle is x, y, width, height: its bottom lies at 100 / 2000 = 0.05 of the screen
        // and its top at (100 + 1800) / 2000 = 0.95.
        Engine::Screen::SetSafeArea(Rect(0, 100, 1000, 1800));
    }
    SafeArea* MakeArea(bool top, bool bottom) {
        // The scope has to stay open until the flags are set: the component wakes when it closes,
        // and the fit depends on them.
        Engine::SceneManager::BuildScope build;
        rect = Engine::UiFactory::CreateRect("TopBar", canvas->transform(), Vec2(100, 100));
        rect->set_anchorMin(Vec2(0, 0));
        rect->set_anchorMax(Vec2(1, 1));
        auto* area = rect->gameObject()->AddComponent<SafeArea>();
        area->top = top;
        area->bottom = bottom;
        return area;
    }
    std::vector<std::string> SafeAreaLines() const {
        std::vector<std::string> lines;
        for (const std::string& text : h.log.Texts(Engine::LogType::Info)) {
            if (text.rfind("Applying safe area: ", 0) == 0) {
                lines.push_back(text);
            }
        }
        return lines;
    }
    static void ExpectNear(Vec2 actual, Vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    }

    Engine::RectTransform* rect = nullptr;
};

TEST_F(SafeAreaTest, WakingFitsBothEdgesToTheDevicesSafeArea) {
    SafeArea* area = MakeArea(true, true);
    ExpectNear(rect->anchorMin(), Vec2(0, 0.05f));
    ExpectNear(rect->anchorMax(), Vec2(1, 0.95f));
    ExpectNear(area->ActiveAnchorMax(), Vec2(1, 0.95f));
    const auto lines = SafeAreaLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("anchor max = (1.00, 0.95)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("(x:"), std::string::npos) << "the element's rectangle before the change";
}

TEST_F(SafeAreaTest, EachEdgeOnlyWhenAskedAndTheTopOnlyLogs) {
    struct Case {
        bool top;
        bool bottom;
        Vec2 anchorMin;
        Vec2 anchorMax;
        std::size_t lines;
    };
    for (const Case& c :
         {Case{false, true, Vec2(0, 0.05f), Vec2(1, 1), 0}, Case{true, false, Vec2(0, 0), Vec2(1, 0.95f), 1},
          Case{false, false, Vec2(0, 0), Vec2(1, 1), 0}}) {
        SCOPED_TRACE(std::string("top ") + (c.top ? "on" : "off") + ", bottom " + (c.bottom ? "on" : "off"));
        // The cases share one log, so a line left by an earlier case would be counted in this one.
        h.log.Clear();
        MakeArea(c.top, c.bottom);
        ExpectNear(rect->anchorMin(), c.anchorMin);
        ExpectNear(rect->anchorMax(), c.anchorMax);
        EXPECT_EQ(SafeAreaLines().size(), c.lines);
    }
}

TEST_F(SafeAreaTest, ApplySimulatesTheDebugAreaAndResetViewPutsTheFirstAnchorsBack) {
    // With the whole screen safe, waking leaves the anchors at (0, 0) and (1, 1), which are then
    // what Apply records.
    Engine::Screen::SetSafeArea(Rect(0, 0, 1000, 2000));
    SafeArea* area = MakeArea(true, true);
    area->ResetView();
    ExpectNear(rect->anchorMin(), Vec2(0, 0));  // nothing recorded: nothing to put back

    area->Apply();
    ExpectNear(rect->anchorMin(), Vec2(0, 34.f / 812.f));
    // The area's top is its y plus its height: 34 + 734 = 768 of 812.
    ExpectNear(rect->anchorMax(), Vec2(1, 768.f / 812.f));
    EXPECT_TRUE(area->appliedOnce);
    area->Apply();  // the anchors as first found stay recorded
    area->ResetView();
    ExpectNear(rect->anchorMin(), Vec2(0, 0));
    ExpectNear(rect->anchorMax(), Vec2(1, 1));
    EXPECT_FALSE(area->appliedOnce);
}

TEST_F(SafeAreaTest, ANotchOnTheSideFitsTheLeftAndRightToo) {
    // Across, the fractions are 50 / 1000 = 0.05 and (50 + 900) / 1000 = 0.95; upwards the area
    // still spans 0 to 1.
    Engine::Screen::SetSafeArea(Rect(50, 0, 900, 2000));
    MakeArea(true, true);
    ExpectNear(rect->anchorMin(), Vec2(0.05f, 0));
    ExpectNear(rect->anchorMax(), Vec2(0.95f, 1));
}

}  // namespace
}  // namespace Tovu::UI
