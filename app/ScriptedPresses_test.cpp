#include "app/ScriptedPresses.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/Destroy.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::App {
namespace {

using Engine::Rect;
using Engine::Vec2;

// A button a scripted run presses only when a player's finger could: on the screen, not under anything, and
// no longer moving.
class ScriptedPressesTest : public Engine::UiTesting::UiTest {
protected:
    ScriptedPressesTest() {
        canvas = MakeCanvas("Canvas");
        Engine::Image* art = MakeBox("GoButton", canvas->transform(), Rect(200, 400, 140, 80));
        button = art->gameObject()->AddComponent<Engine::Button>();
        button->set_targetGraphic(art);
        button->onClick.Add([this] { ++clicks; });
        presses =
            std::make_unique<ScriptedPresses>(h.engine(), std::vector<std::string>{"GoButton"}, nullptr);
    }

    // Frames until the press happened; the number of frames it took, or -1.
    int FramesToPress(int most = 30) {
        for (int frame = 1; frame <= most; ++frame) {
            h.Tick();
            if (clicks > 0) {
                return frame;
            }
        }
        return -1;
    }

    Engine::Canvas* canvas = nullptr;
    Engine::Button* button = nullptr;
    std::unique_ptr<ScriptedPresses> presses;
    int clicks = 0;
};

TEST_F(ScriptedPressesTest, AButtonInTheOpenIsPressedOnceItHasHeldStillForAFrame) {
    EXPECT_EQ(FramesToPress(), 2);
    EXPECT_TRUE(presses->done());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptedPressesTest, ACoveredButtonWaitsUntilTheCoverGoes) {
    Engine::Image* cover = MakeBox("Popup", canvas->transform(), Rect(0, 0, 540, 960));
    EXPECT_EQ(FramesToPress(10), -1);
    Engine::DestroyImmediate(cover->gameObject());
    EXPECT_GT(FramesToPress(), 0);
}

TEST_F(ScriptedPressesTest, AButtonOffTheScreenOrStillMovingWaits) {
    auto* rect = button->gameObject()->rectTransform();
    rect->set_anchoredPosition(Vec2(200, 1200));  // above the screen, as a screen that is about to scroll in
    EXPECT_EQ(FramesToPress(10), -1);
    // Scrolling in: it moves every frame until it stops.
    for (float y = 1000; y > 400; y -= 100) {
        rect->set_anchoredPosition(Vec2(200, y));
        h.Tick();
        EXPECT_EQ(clicks, 0) << "pressed while moving, at " << y;
    }
    // Where it stopped it was seen in the last frame already: the first frame it stays there, it is pressed.
    EXPECT_EQ(FramesToPress(), 1);
}

TEST_F(ScriptedPressesTest, AButtonThatCannotBePressedWaits) {
    button->set_interactable(false);
    EXPECT_EQ(FramesToPress(10), -1);
    button->set_interactable(true);
    EXPECT_GT(FramesToPress(), 0);
}

}  // namespace
}  // namespace Tovu::App
