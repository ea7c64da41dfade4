/*
 * Drives the swipe area with queued pointer input, as a player's finger would, and records what it
 * raises. Drag plays one whole gesture; the fixture's listeners collect the action names in swiped
 * and the direction flags in flags. Both lists keep growing over the drags of one test, so later
 * expectations count the earlier swipes too.
 */
#include "core/widgets/SwipeForAction.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/widgets/Direction.h"
#include "core/widgets/WidgetsTestSupport.h"
#include "engine/ui/Image.h"

namespace Tovu::Core::UI {
namespace {

using Engine::Vec2;

// The screen is 540 pixels wide: the default swipe distance is 54 pixels.

class SwipeForActionTest : public Testing::WidgetsTest {
protected:
    SwipeForActionTest() {
        // The fields and listeners are set while the scope is open, so the component is complete
        // before it wakes.
        Engine::SceneManager::BuildScope build;
        Engine::Image* area =
            Engine::UiFactory::CreateImage("SwipeArea", canvas->transform(), Vec2(540, 960));
        swipe = area->gameObject()->AddComponent<SwipeForAction>();
        swipe->action.type = "Spin";
        swipe->Swiped.Add([this](const Events::UIAction& a) { swiped.push_back(a.type); });
        swipe->swipedAction.Add([this](bool flag) { flags.push_back(flag); });
    }

    // Press at `from`, move 20 pixels right (the drag begins there: the threshold is 10 pixels), then move by
    // `by` and release.
    void Drag(Vec2 from, Vec2 by) {
        Engine::Input::QueuePointerDown(from);
        // A frame runs after each queued event, so press, drag start, movement and release are
        // handled one after the other.
        h.Tick();
        const Vec2 begin(from.x + 20, from.y);
        Engine::Input::QueuePointerMove(begin);
        h.Tick();
        const Vec2 end(begin.x + by.x, begin.y + by.y);
        Engine::Input::QueuePointerMove(end);
        h.Tick();
        Engine::Input::QueuePointerUp(end);
        h.Tick();
    }

    SwipeForAction* swipe = nullptr;
    std::vector<std::string> swiped;
    std::vector<bool> flags;
};

TEST_F(SwipeForActionTest, ATravelOfExactlyTheDistanceDoesNotFireAndALongerOneDoes) {
    swipe->direction = Direction::Up;
    // The drag begins at (220, 300) and ends at y 354: a travel of 54, equal to 0.1 x 540 and so
    // not greater.
    Drag(Vec2(200, 300), Vec2(0, 54));
    EXPECT_FLOAT_EQ(swipe->startX, 220.f) << "the start is where the drag began";
    EXPECT_FLOAT_EQ(swipe->startY, 300.f);
    EXPECT_TRUE(swiped.empty());
    Drag(Vec2(200, 300), Vec2(0, 55));
    EXPECT_EQ(swiped, (std::vector<std::string>{"Spin"}));
    EXPECT_TRUE(flags.empty()) << "only UpDown and LeftOrRight tell the direction";
}

TEST_F(SwipeForActionTest, UpFiresOnlyWhenYGrewAndDownOnlyWhenItShrank) {
    swipe->direction = Direction::Up;
    // From y 500 to 400 the travel is -100 for Up; the same drag under Down gives 500 - 400 = 100,
    // above 54.
    Drag(Vec2(200, 500), Vec2(0, -100));
    EXPECT_TRUE(swiped.empty());
    swipe->direction = Direction::Down;
    Drag(Vec2(200, 500), Vec2(0, -100));
    EXPECT_EQ(swiped.size(), 1u);
}

TEST_F(SwipeForActionTest, UpDownFiresEitherWayAndTellsWhetherItWentDown) {
    swipe->direction = Direction::UpDown;
    // The first drag goes down from 500 to 400 and sends true, the second up from 300 to 400 and
    // sends false.
    Drag(Vec2(200, 500), Vec2(0, -100));
    Drag(Vec2(200, 300), Vec2(0, 100));
    EXPECT_EQ(swiped.size(), 2u);
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}

TEST_F(SwipeForActionTest, LeftMeasuresTheGrowthOfXAndLeftOrRightTellsWhetherItWentLeft) {
    swipe->direction = Direction::Left;
    // The drag begins at x 120 and ends at 220: a travel of 100 for Left, but -100 for Right,
    // which leaves the count at 1 below.
    Drag(Vec2(100, 500), Vec2(100, 0));
    EXPECT_EQ(swiped.size(), 1u) << "Left fires on a movement towards growing x";
    swipe->direction = Direction::Right;
    Drag(Vec2(100, 500), Vec2(100, 0));
    EXPECT_EQ(swiped.size(), 1u);
    swipe->direction = Direction::LeftOrRight;
    // Here x goes from 420 to 320: the absolute travel is 100, and 420 > 320 sends true.
    Drag(Vec2(400, 500), Vec2(-100, 0));
    EXPECT_EQ(flags, (std::vector<bool>{true}));
}

TEST_F(SwipeForActionTest, TheChannelIsRaisedFirstWhenSetAndASwipeWorksWithoutIt) {
    swipe->direction = Direction::Up;
    Drag(Vec2(200, 300), Vec2(0, 200));
    EXPECT_EQ(swiped.size(), 1u);

    auto channel = std::make_shared<Events::GameEventArg>();
    std::vector<std::string> order;
    channel->RegisterListener([&](const std::any& arg) { order.push_back(std::any_cast<std::string>(arg)); });
    // Both listeners append to the same list, so its sequence is the order in which the two events
    // were raised.
    swipe->Swiped.Add([&](const Events::UIAction&) { order.push_back("Swiped"); });
    swipe->actionEvent = channel;
    Drag(Vec2(200, 300), Vec2(0, 200));
    EXPECT_EQ(order, (std::vector<std::string>{"Spin", "Swiped"}));
}

}  // namespace
}  // namespace Tovu::Core::UI
