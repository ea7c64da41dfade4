/*
 * Drives the small UI components through an engine harness: tests build objects under a canvas,
 * queue pointer input or change values, advance frames, then read back transforms, texts or
 * recorded events. A shared fixture supplies the harness, the canvas and the failures reported to
 * the console; derived fixtures add a swipe area, a scroll view and a shining button. Many
 * components are configured inside a BuildScope so that they wake with their fields set, and the
 * expectations right after such a scope rely on that. Tick and RunFor advance simulated time,
 * which lets tests stop inside a pause or a sweep.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/variables/FloatVar.h"
#include "core/variables/StringVar.h"
#include "core/widgets/CenterOnItem.h"
#include "core/widgets/GuestInputView.h"
#include "core/widgets/KeepAcrossScenes.h"
#include "core/widgets/PerformAction.h"
#include "core/widgets/PerformDestroy.h"
#include "core/widgets/ScrollRectExtensions.h"
#include "core/widgets/SwipeForAction.h"
#include "core/widgets/TovuBlinger.h"
#include "core/widgets/UIActionButton.h"
#include "core/widgets/UIScaleRatioFix.h"
#include "core/widgets/UpdateScale.h"
#include "engine/device/Console.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Core::UI {
namespace {

using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;

// Base fixture of the tests below. An exception that escapes into the console's handler lands in
// failures as text, so a test can assert that nothing went wrong out of its sight.
class WidgetsTest : public ::testing::Test {
protected:
    WidgetsTest() {
        h.scene();
        Engine::Console::UnhandledException().Add(
            [this](const std::exception_ptr& e, const std::string& where) {
                failures.push_back(where + ": " + Engine::DescribeException(e));
            });
        // The scope lasts to the end of the constructor, so it is closed before a derived fixture
        // or a test opens its own.
        Engine::SceneManager::BuildScope build;
        canvas = Engine::UiFactory::CreateCanvas("Canvas");
    }

    // Press and release are ticked separately, so the button sees them in two different frames.
    void Tap(Vec2 at) {
        Engine::Input::QueuePointerDown(at);
        h.Tick();
        Engine::Input::QueuePointerUp(at);
        h.Tick();
    }

    Engine::EngineHarness h;
    Engine::Canvas* canvas = nullptr;
    std::vector<std::string> failures;
};

TEST_F(WidgetsTest, AnActionButtonSendsItsActionNameOnTheChannel) {
    auto channel = std::make_shared<Events::GameEventArg>();
    std::vector<std::string> sent;
    // The any_cast throws unless the payload is exactly a std::string, so this listener checks the
    // type sent as well as its text.
    channel->RegisterListener([&](const std::any& arg) { sent.push_back(std::any_cast<std::string>(arg)); });
    Engine::Button* button = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        button = Engine::UiFactory::CreateButton("Store", canvas->transform(), Vec2(120, 80));
        auto* action = button->gameObject()->AddComponent<UIActionButton>();
        action->uiAction.type = "Store";
        action->gameEvent = channel;
    }
    // The tap goes to the button's centre, taken from its world rectangle, so the test does not
    // depend on where the canvas places it.
    Tap(button->gameObject()->rectTransform()->WorldRect().center());
    EXPECT_EQ(sent, (std::vector<std::string>{"Store"}));
    EXPECT_TRUE(failures.empty());
}

// ---- Swipes. The screen is 540 pixels wide: the default distance is 54 pixels.

class SwipeTest : public WidgetsTest {
protected:
    // The swipe area is 540 x 960, as large as the screen, so the drags in these tests start and
    // end on it.
    SwipeTest() {
        Engine::SceneManager::BuildScope build;
        Engine::Image* area =
            Engine::UiFactory::CreateImage("SwipeArea", canvas->transform(), Vec2(540, 960));
        swipe = area->gameObject()->AddComponent<SwipeForAction>();
        swipe->action.type = "Spin";
        // Two separate recorders: swiped gets the action type of a fired swipe, flags gets the
        // direction flag. Comparing both shows which directions send the flag as well.
        swipe->Swiped.Add([this](const Events::UIAction& a) { swiped.push_back(a.type); });
        swipe->swipedAction.Add([this](bool flag) { flags.push_back(flag); });
    }

    // Press at `from`, move 20 pixels right (the drag begins there: the threshold is 10 pixels), then move by
    // `by` and release.
    void Drag(Vec2 from, Vec2 by) {
        Engine::Input::QueuePointerDown(from);
        h.Tick();
        // The extra 20 pixels pass the drag threshold, and the swipe measures from this point.
        // `by` is therefore the whole measured travel: from (200, 300) by (0, 54) begins at (220,
        // 300) and ends at (220, 354).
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

// The limit is exclusive: 54 pixels equal the distance and do nothing, 55 fire. The second check
// expects a single entry because the first drag must have left none.
TEST_F(SwipeTest, ATravelOfExactlyTheDistanceDoesNotFireAndALongerOneDoes) {
    swipe->direction = Direction::Up;
    Drag(Vec2(200, 300), Vec2(0, 54));
    EXPECT_FLOAT_EQ(swipe->startX, 220.f) << "the start is where the drag began";
    EXPECT_FLOAT_EQ(swipe->startY, 300.f);
    EXPECT_TRUE(swiped.empty());
    Drag(Vec2(200, 300), Vec2(0, 55));
    EXPECT_EQ(swiped, (std::vector<std::string>{"Spin"}));
    EXPECT_TRUE(flags.empty()) << "only UpDown and LeftOrRight tell the direction";
}

// The same downward drag, y from 500 to 400, is given to both directions. The recorder is still
// empty when Down is tried, so the one entry belongs to Down.
TEST_F(SwipeTest, UpFiresOnlyWhenYGrewAndDownOnlyWhenItShrank) {
    swipe->direction = Direction::Up;
    Drag(Vec2(200, 500), Vec2(0, -100));
    EXPECT_TRUE(swiped.empty());
    swipe->direction = Direction::Down;
    Drag(Vec2(200, 500), Vec2(0, -100));
    EXPECT_EQ(swiped.size(), 1u);
}

// The first drag takes y down and the second takes it up, so the flags must come out as true, then
// false, in that order.
TEST_F(SwipeTest, UpDownFiresEitherWayAndTellsWhetherItWentDown) {
    swipe->direction = Direction::UpDown;
    Drag(Vec2(200, 500), Vec2(0, -100));
    Drag(Vec2(200, 300), Vec2(0, 100));
    EXPECT_EQ(swiped.size(), 2u);
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}

// Left and Right get the same drag, x from 120 to 220: Left adds an entry and Right must leave the
// count at 1. LeftOrRight then gets x from 420 to 320 and reports true, so its flag stands for a
// shrinking x.
TEST_F(SwipeTest, LeftMeasuresTheGrowthOfXAndLeftOrRightTellsWhetherItWentLeft) {
    swipe->direction = Direction::Left;
    Drag(Vec2(100, 500), Vec2(100, 0));
    EXPECT_EQ(swiped.size(), 1u) << "Left fires on a movement towards growing x";
    swipe->direction = Direction::Right;
    Drag(Vec2(100, 500), Vec2(100, 0));
    EXPECT_EQ(swiped.size(), 1u);
    swipe->direction = Direction::LeftOrRight;
    Drag(Vec2(400, 500), Vec2(-100, 0));
    EXPECT_EQ(flags, (std::vector<bool>{true}));
}

// The first drag runs with no channel set and must still reach the Swiped listeners. The second
// adds a channel, and both listeners write to one list so that their relative order can be
// compared.
TEST_F(SwipeTest, TheChannelIsRaisedFirstWhenSetAndASwipeWorksWithoutIt) {
    swipe->direction = Direction::Up;
    Drag(Vec2(200, 300), Vec2(0, 200));
    EXPECT_EQ(swiped.size(), 1u);

    auto channel = std::make_shared<Events::GameEventArg>();
    std::vector<std::string> order;
    channel->RegisterListener([&](const std::any& arg) { order.push_back(std::any_cast<std::string>(arg)); });
    swipe->Swiped.Add([&](const Events::UIAction&) { order.push_back("Swiped"); });
    swipe->actionEvent = channel;
    Drag(Vec2(200, 300), Vec2(0, 200));
    EXPECT_EQ(order, (std::vector<std::string>{"Spin", "Swiped"}));
}

// ---- Scroll views.

class ScrollTest : public WidgetsTest {
protected:
    // A 2000 high content in a 600 high view leaves room to scroll. The item sits at y 700 of the
    // content, outside the visible 300 above and below the centre, so bringing it into view needs
    // a real move.
    ScrollTest() {
        Engine::SceneManager::BuildScope build;
        GameObject* viewObject = GameObject::CreateUI("Map", canvas->transform());
        viewObject->rectTransform()->set_sizeDelta(Vec2(400, 600));
        scroll = viewObject->AddComponent<Engine::ScrollRect>();
        viewObject->AddComponent<Engine::Image>();
        GameObject* contentObject = GameObject::CreateUI("Content", viewObject->transform());
        content = contentObject->rectTransform();
        content->set_sizeDelta(Vec2(400, 2000));
        scroll->set_content(content);
        scroll->set_horizontal(false);
        GameObject* item = GameObject::CreateUI("Covel7", contentObject->transform());
        item->rectTransform()->set_anchoredPosition(Vec2(0, 700));
        target = item->transform();
        // The routines run on this separate object; CenterOnItem::Perform is static and takes the
        // views it works on as arguments.
        host = GameObject::Create("Host", h.scene())->AddComponent<CenterOnItem>();
    }

    Engine::ScrollRect* scroll = nullptr;
    Engine::RectTransform* content = nullptr;
    Engine::Transform* target = nullptr;
    CenterOnItem* host = nullptr;
};

// The expected y is worked out in the scroll view's local space, as content minus target: 0 - 700
// = -700. Both positions are read before the routine starts, since the tween moves the content and
// the item with it.
TEST_F(ScrollTest, CenterOnItemTweensTheContentsYToBringTheItemIntoView) {
    const float contentY = scroll->transform()->InverseTransformPoint(content->position()).y;
    const float targetY = scroll->transform()->InverseTransformPoint(target->position()).y;
    const float expected = contentY - targetY;
    ASSERT_FLOAT_EQ(expected, -700.f);
    Engine::RoutineHandle routine = host->StartRoutine(CenterOnItem::Perform(target, content, scroll, 0.5f));
    h.RunFor(0.25);
    // Half of the 0.5 seconds has passed, so y must lie strictly between start and end. The test
    // leaves the exact value open because it depends on the easing.
    const float halfway = content->anchoredPosition().y;
    EXPECT_LT(halfway, 0.f);
    EXPECT_GT(halfway, expected);
    EXPECT_TRUE(routine.IsRunning());
    // 0.25 + 0.3 = 0.55 seconds, just past the end of the tween. One more frame is then given to
    // the routine to notice that and finish.
    h.RunFor(0.3);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, expected);
    h.Tick();
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_TRUE(failures.empty());
}

TEST_F(ScrollTest, ATimeOfZeroMovesAtOnceAndACurveShapesTheMove) {
    host->StartRoutine(CenterOnItem::Perform(target, content, scroll, 0.f));
    h.Tick();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, -700.f);

    // Back to the start, so the second move covers the same 700 pixels.
    content->set_anchoredPosition(Vec2(0, 0));
    // A curve that stays at 0 until the very end.
    Engine::AnimationCurve late({Engine::Keyframe(0, 0), Engine::Keyframe(0.99f, 0), Engine::Keyframe(1, 1)});
    host->StartRoutine(CenterOnItem::Perform(target, content, scroll, 1.f, late));
    h.RunFor(0.5);
    // A tolerance of 1 pixel still tells the curve from a linear move, which would be near -350 at
    // half time.
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 1.f);
    h.RunFor(0.6);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, -700.f);
}

// The expected values come from the live local positions instead of fixed numbers, so the test
// holds whatever the layout gives. The cast is valid because the item was made with CreateUI and
// so has a RectTransform.
TEST_F(ScrollTest, SnapPositionIsTheNegatedSumOfViewportAndChildPositions) {
    const Vec3 viewport = scroll->viewport()->localPosition();
    const Vec3 child = target->localPosition();
    const Vec2 snap = ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(
        scroll, static_cast<Engine::RectTransform*>(target));
    EXPECT_FLOAT_EQ(snap.x, -(viewport.x + child.x));
    EXPECT_FLOAT_EQ(snap.y, -(viewport.y + child.y));
}

// ---- Small components.

TEST_F(WidgetsTest, TheGuestInputShowsTheDisplayNameEachTimeItIsEnabled) {
    auto name = std::make_shared<StringVar>(std::string("Guest 42"));
    GuestInputView* view = nullptr;
    Engine::InputField* field = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        GameObject* o = GameObject::CreateUI("NameInput", canvas->transform());
        field = o->AddComponent<Engine::InputField>();
        view = o->AddComponent<GuestInputView>();
        view->displayName = name;
        view->inputField = field;
    }
    // The view was first enabled as the scope closed, with both its fields set, and has already
    // copied the name.
    EXPECT_EQ(field->text(), "Guest 42");
    field->set_text("typed");
    name->SetValue("Renamed");
    // The field holds typed text and the name has changed; switching the view off and on must
    // replace the former with the latter.
    view->set_enabled(false);
    view->set_enabled(true);
    EXPECT_EQ(field->text(), "Renamed");
}

// Steps one component through changes of screen and scale. 540 / 960 is exactly 0.5625 and the
// comparison is strict, so the first screen does not count as wider and keeps scale 2.
TEST_F(WidgetsTest, ScaleRatioFixKeepsTheDefaultOn9By16AndScalesWiderScreensOnTheNextFrame) {
    Engine::Screen::SetSize(540, 960);
    UIScaleRatioFix* fix = nullptr;
    {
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
    // At ratio 0.75 the factor is 0.5625 / 0.75 = 0.75, and 0.75 x 2 gives 1.5 for x and y. z
    // stays at the default of 2.
    EXPECT_FLOAT_EQ(fix->transform()->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(fix->transform()->localScale().y, 1.5f);
    EXPECT_FLOAT_EQ(fix->transform()->localScale().z, 2.f);
    EXPECT_FLOAT_EQ(fix->cachedRatio, 0.75f);

    // An outside write stays while the cached ratio matches the screen; the forced call below
    // ignores the cache and restores 1.5.
    fix->transform()->set_localScale(Vec3(9, 9, 9));
    h.Tick();
    EXPECT_EQ(fix->transform()->localScale(), Vec3(9, 9, 9)) << "an unchanged ratio is not applied again";
    fix->ForceScaleView();
    EXPECT_FLOAT_EQ(fix->transform()->localScale().x, 1.5f);
    fix->set_enabled(false);
    EXPECT_FLOAT_EQ(fix->cachedRatio, -1.f);
}

// The value goes from 0.5 to 2 with a hand-written scale in between. In the middle step y is 4 and
// x already 0.5, so nothing may be written; once the value is 2, x differs and y is corrected with
// it.
TEST_F(WidgetsTest, UpdateScaleWritesXAndYOnlyWhenXDiffersAndNeverZ) {
    auto target = std::make_shared<FloatVar>(0.5f);
    GameObject* o = GameObject::Create("Pet", h.scene());
    o->transform()->set_localScale(Vec3(1, 3, 7));
    o->AddComponent<UpdateScale>()->targetScale = target;
    h.Tick();
    EXPECT_EQ(o->transform()->localScale(), Vec3(0.5f, 0.5f, 7));
    o->transform()->set_localScale(Vec3(0.5f, 4, 7));
    h.Tick();
    EXPECT_EQ(o->transform()->localScale(), Vec3(0.5f, 4, 7)) << "x already matches: nothing is written";
    target->value = 2;
    h.Tick();
    EXPECT_EQ(o->transform()->localScale(), Vec3(2, 2, 7));
}

TEST_F(WidgetsTest, SceneHooksRaiseTheirBoundEventsAndDestroyTheirTarget) {
    auto* hooks = GameObject::Create("Hooks", h.scene())->AddComponent<PerformAction>();
    int performed = 0;
    std::string received;
    hooks->action.Add([&] { ++performed; });
    hooks->stringAction.Add([&](const std::string& v) { received = v; });
    hooks->Perform();
    hooks->PerformStringAction("loot");
    EXPECT_EQ(performed, 1);
    EXPECT_EQ(received, "loot");

    GameObject* doomed = GameObject::Create("Doomed", h.scene());
    auto* destroyer = GameObject::Create("Destroyer", h.scene())->AddComponent<PerformDestroy>();
    destroyer->target = doomed;
    destroyer->DestroyTarget();
    // Taken after the destroy request, the reference still finds the object alive, which shows
    // that destruction is deferred. After the tick the target is gone, and asking again must be
    // harmless.
    Engine::Ref<GameObject> watch(doomed);
    EXPECT_TRUE(watch.IsAlive()) << "destroyed at the end of the frame";
    h.Tick();
    EXPECT_FALSE(watch.IsAlive());
    EXPECT_NO_THROW(destroyer->DestroyTarget());
}

// Two objects start in the same scene and differ in the component alone, so the survival of one
// and the loss of the other can be put down to it. They are watched through Ref because a raw
// pointer to the destroyed one would dangle.
TEST_F(WidgetsTest, KeepAcrossScenesSurvivesASingleSceneLoad) {
    h.scenes().registry().Register("Next", [](Engine::Scene&) {});
    GameObject* kept = GameObject::Create("ErrorHandling", h.scene());
    kept->AddComponent<Utils::KeepAcrossScenes>();
    Engine::Ref<GameObject> keptRef(kept);
    Engine::Ref<GameObject> goneRef(GameObject::Create("Other", h.scene()));
    h.scenes().LoadScene("Next");
    // Two frames give the requested load time to replace the old scene.
    h.Tick();
    h.Tick();
    EXPECT_TRUE(keptRef.IsAlive());
    EXPECT_FALSE(goneRef.IsAlive());
}

// ---- The shine.

class BlingerTest : public WidgetsTest {
protected:
    // The sizes differ on purpose: the parent image is 200 x 80, its sprite 220 x 90 and the mask
    // 10 x 10, so the mask's final size tells where it came from. The sweep runs from x 100 to x
    // 400, with a pause of 1 second and a sweep of 1 second, so one loop takes 2 seconds.
    BlingerTest() {
        Engine::SceneManager::BuildScope build;
        Engine::Image* parent = Engine::UiFactory::CreateImage("Button", canvas->transform(), Vec2(200, 80));
        parent->set_sprite(Engine::Sprite::Placeholder("button", Vec2(220, 90)));
        mask = Engine::UiFactory::CreateImage("Mask", parent->transform(), Vec2(10, 10));
        shine = Engine::UiFactory::CreateImage("Shine", mask->transform(), Vec2(20, 80));
        startPoint = GameObject::Create("Start", parent->transform());
        startPoint->transform()->set_position(Vec3(100, 300, 0));
        endPoint = GameObject::Create("End", parent->transform());
        endPoint->transform()->set_position(Vec3(400, 300, 0));
        shine->transform()->set_position(Vec3(100, 300, 0));
        // Added last, and configured before the scope closes, so it wakes with its images and end
        // points in place.
        blinger = parent->gameObject()->AddComponent<TovuBlinger>();
        blinger->animateBling = true;
        blinger->mask = mask;
        blinger->parentImage = parent;
        blinger->blingImage = shine;
        blinger->start = startPoint->transform();
        blinger->end = endPoint->transform();
        blinger->blingDuration = 1;
        blinger->delay = 1;
    }
    float ShineX() const { return shine->transform()->position().x; }

    Engine::Image* mask = nullptr;
    Engine::Image* shine = nullptr;
    GameObject* startPoint = nullptr;
    GameObject* endPoint = nullptr;
    TovuBlinger* blinger = nullptr;
};

// The mask is checked right after waking, before time moves. The sweep is then sampled at 0.9 s
// (first pause), 1.5 s (mid-sweep), 2.05 s (second pause) and 3.05 s (second sweep), which covers
// more than one whole loop.
TEST_F(BlingerTest, WakingSetsUpTheMaskAndSweepsAgainAndAgainFromWhereTheSweepStarted) {
    ASSERT_NE(mask->sprite(), nullptr);
    EXPECT_EQ(mask->sprite()->name(), "button");
    EXPECT_EQ(mask->gameObject()->rectTransform()->sizeDelta(), Vec2(220, 90)) << "the sprite's native size";
    EXPECT_EQ(mask->color(), Engine::Color(1, 0.5f, 0.5f, 0.4f));

    h.RunFor(0.9);
    EXPECT_FLOAT_EQ(ShineX(), 100.f) << "the pause before the sweep";
    h.RunFor(0.6);
    EXPECT_GT(ShineX(), 100.f);
    EXPECT_LT(ShineX(), 400.f);
    h.RunFor(0.55);  // 2.05 s: the second loop's pause
    EXPECT_FLOAT_EQ(ShineX(), 100.f) << "each loop starts again where the sweep started";
    h.RunFor(1.0);
    EXPECT_GT(ShineX(), 100.f);
    EXPECT_TRUE(failures.empty());
}

// The start point moves to x 50 while a sweep is under way, so a restart can be told from the old
// loop, which began at 100.
TEST_F(BlingerTest, ApplyRestartsTheSweepFromStartEvenWhileOneIsRunningAndStopEndsIt) {
    h.RunFor(1.5);
    ASSERT_GT(ShineX(), 100.f);
    startPoint->transform()->set_position(Vec3(50, 300, 0));
    blinger->Apply();
    EXPECT_FLOAT_EQ(ShineX(), 50.f);
    h.RunFor(0.9);
    EXPECT_FLOAT_EQ(ShineX(), 50.f) << "the pause runs again";
    // 0.9 + 1.2 = 2.1 seconds after Apply: one full loop is over and the second pause has begun,
    // so the shine must be back at 50.
    h.RunFor(1.2);
    EXPECT_FLOAT_EQ(ShineX(), 50.f) << "the restarted loops start at the new start";
    blinger->StopBling();
    EXPECT_FALSE(blinger->blingSeq.IsActive());
    // The position where the sweep was stopped; two further seconds, a whole loop, must not change
    // it.
    const float stoppedAt = ShineX();
    h.RunFor(2.0);
    EXPECT_FLOAT_EQ(ShineX(), stoppedAt);
}

// The mask's size of 5 x 5 differs from its sprite's 30 x 30, so staying at 5 x 5 shows that a
// custom mask is not resized. Its colour is still set as for a plain mask.
TEST_F(BlingerTest, ACustomMaskKeepsItsSpriteAndNothingRunsWithoutAnimateBling) {
    GameObject* o = nullptr;
    Engine::Image* ownMask = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        o = GameObject::CreateUI("Other", canvas->transform());
        Engine::Image* parent = o->AddComponent<Engine::Image>();
        parent->set_sprite(Engine::Sprite::Placeholder("other", Vec2(10, 10)));
        ownMask = Engine::UiFactory::CreateImage("OwnMask", o->transform(), Vec2(5, 5));
        ownMask->set_sprite(Engine::Sprite::Placeholder("mine", Vec2(30, 30)));
        auto* b = o->AddComponent<TovuBlinger>();
        b->animateBling = true;
        b->customMask = true;
        b->mask = ownMask;
        b->parentImage = parent;
        b->blingImage = Engine::UiFactory::CreateImage("S", o->transform(), Vec2(5, 5));
        b->start = o->transform();
        b->end = o->transform();
        // The images and end points stay unset here; waking with animateBling off must not touch
        // them.
        auto* idle = GameObject::CreateUI("Idle", canvas->transform())->AddComponent<TovuBlinger>();
        idle->animateBling = false;
    }
    EXPECT_EQ(ownMask->sprite()->name(), "mine");
    EXPECT_EQ(ownMask->gameObject()->rectTransform()->sizeDelta(), Vec2(5, 5));
    EXPECT_EQ(ownMask->color(), Engine::Color(1, 0.5f, 0.5f, 0.4f));
    EXPECT_TRUE(failures.empty()) << "an idle blinger needs none of its fields";
}

}  // namespace
}  // namespace Tovu::Core::UI
