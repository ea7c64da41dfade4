/*
 * Drives a real button on a test canvas with queued pointer input and fixed frames, then compares
 * its state, the events it raised and the animator triggers left pending. A table of cases covers
 * the state changes: each case first brings the button into a starting state, clears what was
 * recorded, and then performs the steps under test. Separate tests cover what the table cannot
 * express, such as the banner's colour, tweens on the button's object and a button destroyed while
 * a Show is waiting.
 */
#include "core/ui/LongPressButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/device/Input.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/CanvasFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::UI {
namespace {

using Engine::Vec2;
using State = LongPressButton::State;

// Every trigger of the button and one state without transitions, so a trigger stays pending until the next
// SetTrigger resets it: what is pending is the last look asked for.
constexpr const char* kLooks = R"({
  "parameters": [
    {"name": "reset", "type": "Trigger"}, {"name": "back", "type": "Trigger"},
    {"name": "press", "type": "Trigger"}, {"name": "long_press", "type": "Trigger"},
    {"name": "auto", "type": "Trigger"}, {"name": "disable", "type": "Trigger"},
    {"name": "idle", "type": "Trigger"}, {"name": "spare", "type": "Trigger"}
  ],
  "layers": [{"states": [{"name": "look", "loop": true}]}]
})";

// Has to name the same triggers as kLooks, since Pending and ResetLooks see only what is listed
// here. Its order is also the order of Pending's result, so an expected list with two looks must
// follow it.
const char* const kTriggers[] = {"reset", "back", "press", "long_press", "auto", "disable", "idle", "spare"};

// Builds one button with an animator and a banner, and records the button's events by short names
// in the order they are raised.
class LongPressButtonTest : public Engine::CanvasFixture {
protected:
    LongPressButtonTest() {
        Engine::SceneManager::BuildScope build;
        Engine::Image* image = Engine::UiFactory::CreateImage("Spin", canvas->transform(), Vec2(200, 100));
        animator = image->gameObject()->AddComponent<Engine::Animator>();
        // The button sets no trigger on an animator that is not initialized, so without a
        // controller the checks on looks would have nothing to see.
        animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kLooks));
        button = image->gameObject()->AddComponent<LongPressButton>();
        banner = Engine::UiFactory::CreateImage("Banner", canvas->transform(), Vec2(200, 20),
                                                Engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
        banner->rectTransform()->set_anchoredPosition(Vec2(0, -100));
        // Keeps the banner out of pointer hits, so queued input is answered by the button alone.
        banner->set_raycastTarget(false);
        button->holdForAutoSpinBanner = banner;
        button->SpinButtonPressed.Add([this] { heard.push_back("pressed"); });
        button->OnClick.Add([this] { heard.push_back("click"); });
        button->SpinButtonLongPressed.Add([this] { heard.push_back("long"); });
        button->ReleasedLongPressed.Add([this] { heard.push_back("released"); });
        // Added after the button's own subscription from its constructor, so a scripted press from
        // Idle is heard as "pressed", "click", "code": the whole tap has run before this handler.
        button->onClick.Add([this] { heard.push_back("code"); });
    }

    Vec2 Centre() const { return button->rectTransform()->WorldRect().center(); }
    // Lists the triggers that are set and not yet consumed. As the only state has no transitions,
    // nothing consumes them, and they stay readable however many frames a case runs.
    std::vector<std::string> Pending() const {
        std::vector<std::string> names;
        for (const char* t : kTriggers) {
            if (animator->IsTriggerSet(t)) {
                names.emplace_back(t);
            }
        }
        return names;
    }
    // Clears the looks straight on the animator, leaving the button's state as it is.
    void ResetLooks() {
        for (const char* t : kTriggers) {
            animator->ResetTrigger(t);
        }
    }

    Engine::Animator* animator = nullptr;
    LongPressButton* button = nullptr;
    Engine::Image* banner = nullptr;
    std::vector<std::string> heard;
};

// One step of a case, a frame of 1/60 s each (Hold: that many frames).
enum class Step { Down, Up, Hold, DragOnButton, MoveOff, ScriptedPress, ShowAuto, ShowIdle, NotInteractable };
// The frame count matters only to Hold, ShowAuto and ShowIdle; the other steps ignore it.
struct Action {
    Step step;
    int frames = 1;
};

// One row of the table. The expected events and looks cover `act` alone, while the expected state
// is whatever `before` and `act` lead to together.
struct Case {
    const char* name;
    bool allowLongPress;
    std::vector<Action> before;  // brings the button into the case's state; not checked
    std::vector<Action> act;
    State state;
    std::vector<std::string> heard;  // what the act raised, in order
    std::vector<std::string> looks;  // the triggers pending after the act (the act's own only)
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class LongPressButtonStates : public LongPressButtonTest, public ::testing::WithParamInterface<Case> {
protected:
    // Plays the steps in order. Pointer steps queue their input and then tick one frame so that it
    // is delivered; ScriptedPress and NotInteractable act at once and take no frame.
    void Run(const std::vector<Action>& actions) {
        for (const Action& a : actions) {
            switch (a.step) {
                case Step::Down:
                    Engine::Input::QueuePointerDown(Centre());
                    h.Tick();
                    break;
                case Step::Up:
                    Engine::Input::QueuePointerUp(Centre());
                    h.Tick();
                    break;
                case Step::Hold:
                    h.RunFrames(a.frames);
                    break;
                case Step::DragOnButton:
                    // Past the drag threshold, still on the button.
                    Engine::Input::QueuePointerMove(Centre() + Vec2(30, 0));
                    h.Tick();
                    break;
                case Step::MoveOff:
                    // A point away from the button, so the button gets a pointer exit while the
                    // pointer is still held down.
                    Engine::Input::QueuePointerMove(Vec2(5, 5));
                    h.Tick();
                    break;
                case Step::ScriptedPress:
                    // The way scripted runs press a button: found as an engine Button.
                    button->gameObject()->GetComponent<Engine::Button>()->Press();
                    break;
                case Step::ShowAuto:
                case Step::ShowIdle:
                    button->Show(a.step == Step::ShowAuto);
                    // The frames run after the call, so they count against Show's delay of 0.1 s:
                    // 5 frames are 0.083 s and too few, 7 are 0.117 s and enough.
                    h.RunFrames(a.frames);
                    break;
                case Step::NotInteractable:
                    button->Interactable(false);
                    break;
            }
        }
    }
};

// Counted from the frame that delivers the press, because the Down step already ticks that frame
// and the button takes its start time there.
constexpr int kJustShort = 59;  // 0.983 s after the press
constexpr int kThreshold = 60;  // the first frame at or after 1 s
const Action kDown{Step::Down};
const Action kUp{Step::Up};
const Action kLongHold{Step::Hold, kThreshold};
// Leaves the button in LongPressed with the pointer up, as releasing a long press does not end it.
// A following Down is then a new press.
const std::vector<Action> kLongPressed{kDown, kLongHold, kUp};

TEST_P(LongPressButtonStates, EachEventMovesTheStateSetsOneLookAndRaisesItsEvents) {
    const Case& c = GetParam();
    button->AllowLongPress(c.allowLongPress);
    Run(c.before);
    // The looks and events of `before` are dropped here, so an empty expectation means that the
    // act itself set or raised nothing.
    ResetLooks();
    heard.clear();
    Run(c.act);
    EXPECT_EQ(button->state, c.state);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(Pending(), c.looks);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// In the long-press case 59 frames keep Pressed, one more reaches 60/60 s and raises "long", and
// 120 further frames raise nothing because the state has left Pressed. When the act starts from a
// long press, its Down gives "released" without "pressed", and the Up then finds Idle and adds no
// look. A pointer down on a button that is not interactable still shows "disable", whereas a
// scripted press there never raises onClick and so leaves no look. The last argument names each
// test after its case, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, LongPressButtonStates,
    ::testing::Values(
        Case{"DownFromIdlePressesAndClicks",
             true,
             {},
             {kDown},
             State::Pressed,
             {"pressed", "click"},
             {"press"}},
        Case{"ReleasedJustBeforeTheThresholdIsAShortPress",
             true,
             {},
             {kDown, {Step::Hold, kJustShort}, kUp},
             State::Idle,
             {"pressed", "click"},
             {"back"}},
        Case{"HeldJustShortOfTheThresholdIsStillPressed",
             true,
             {},
             {kDown, {Step::Hold, kJustShort}},
             State::Pressed,
             {"pressed", "click"},
             {"press"}},
        Case{"HeldForTheThresholdBecomesALongPressOnce",
             true,
             {},
             {kDown, {Step::Hold, kJustShort}, {Step::Hold, 1}, {Step::Hold, 120}},
             State::LongPressed,
             {"pressed", "click", "long"},
             {"long_press"}},
        Case{"WithoutLongPressesAHoldStaysShort",
             false,
             {},
             {kDown, {Step::Hold, 180}, kUp},
             State::Idle,
             {"pressed", "click"},
             {"back"}},
        Case{"ReleasingALongPressKeepsItWithoutALook",
             true,
             {kDown, kLongHold},
             {kUp},
             State::LongPressed,
             {},
             {}},
        Case{"TheNextPressOnlyEndsTheLongPress",
             true,
             kLongPressed,
             {kDown, kUp},
             State::Idle,
             {"released"},
             {"back"}},
        Case{"DraggingOffDuringAShortPressCancelsIt",
             true,
             {},
             {kDown, {Step::MoveOff}, {Step::Hold, 120}, kUp},
             State::Idle,
             {"pressed", "click"},
             {"back"}},
        Case{"LeavingDuringALongPressKeepsIt",
             true,
             {kDown, kLongHold},
             {{Step::MoveOff}, kUp},
             State::LongPressed,
             {},
             {}},
        Case{"ADragThatStaysOnTheButtonDoesNothing",
             true,
             {},
             {kDown, {Step::DragOnButton}, {Step::Hold, kThreshold}},
             State::LongPressed,
             {"pressed", "click", "long"},
             {"long_press"}},
        Case{"NotInteractableOnlyShowsTheDisabledLook",
             true,
             {{Step::NotInteractable}},
             {kDown, {Step::Hold, 120}, kUp},
             State::Idle,
             {},
             {"disable"}},
        Case{"NotInteractableKeepsALongPress",
             true,
             {kDown, kLongHold, kUp, {Step::NotInteractable}},
             {kDown},
             State::LongPressed,
             {},
             {"disable"}},
        Case{"AScriptedPressIsOneTap",
             true,
             {},
             {{Step::ScriptedPress}},
             State::Idle,
             {"pressed", "click", "code"},
             {"back"}},
        Case{"AScriptedPressEndsALongPress",
             true,
             kLongPressed,
             {{Step::ScriptedPress}},
             State::Idle,
             {"released", "code"},
             {"back"}},
        Case{"AScriptedPressOnANotInteractableButtonDoesNothing",
             true,
             {{Step::NotInteractable}},
             {{Step::ScriptedPress}},
             State::Idle,
             {},
             {}},
        Case{"ShowWithAutoLooksAutoAfterATenthOfASecond",
             true,
             {},
             {{Step::ShowAuto, 7}},
             State::LongPressed,
             {},
             {"auto"}},
        Case{
            "ShowWithoutAutoLooksIdle", true, kLongPressed, {{Step::ShowIdle, 7}}, State::Idle, {}, {"idle"}},
        Case{"ShowWaitsItsTenthOfASecond",
             true,
             kLongPressed,
             {{Step::ShowIdle, 5}},
             State::LongPressed,
             {},
             {}},
        Case{"AutoModeEndsWithTheNextPress",
             true,
             {{Step::ShowAuto, 7}},
             {kDown, kUp},
             State::Idle,
             {"released"},
             {"back"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The Disabled state is separate from the interactable flag. The button is still interactable
// here, so PointerDown gets past its first check, stores the press and then finds nothing to do
// for this state.
TEST_F(LongPressButtonTest, ADisabledStateOnlyRecordsThePress) {
    button->SetState(State::Disabled);
    EXPECT_EQ(Pending(), std::vector<std::string>{"disable"});
    // Removes the "disable" set by SetState, so that the later check shows the press added no look
    // of its own.
    ResetLooks();
    Engine::Input::QueuePointerDown(Centre());
    h.Tick();
    EXPECT_EQ(button->state, State::Disabled);
    EXPECT_TRUE(button->isPointerDown);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Pending().empty());
    button->SetState(State::Idle);
    EXPECT_TRUE(Pending().empty()) << "Idle sets no look";
}

TEST_F(LongPressButtonTest, AllowLongPressShowsOrHidesTheBannerAndKeepsItsColour) {
    button->AllowLongPress(false);
    EXPECT_FALSE(button->AllowLongPress());
    // Only alpha differs from the colour the banner was created with: 0.5 becomes 0 here and 1
    // below.
    EXPECT_EQ(banner->color(), Engine::Color(0.2f, 0.4f, 0.6f, 0));
    button->AllowLongPress(true);
    EXPECT_TRUE(button->AllowLongPress());
    EXPECT_EQ(banner->color(), Engine::Color(0.2f, 0.4f, 0.6f, 1));

    button->holdForAutoSpinBanner = nullptr;
    button->AllowLongPress(false);
    EXPECT_FALSE(button->allowLongPress) << "without a banner the flag is still stored";
}

// ResetState sets its trigger directly on the animator, so "long_press" stays pending beside
// "back". SetTrigger clears both before it sets "idle".
TEST_F(LongPressButtonTest, ResetStateSetsBackOverTheOtherLooksAndKeepsTheState) {
    button->SetState(State::LongPressed);
    button->ResetState();
    EXPECT_EQ(button->state, State::LongPressed);
    EXPECT_EQ(Pending(), (std::vector<std::string>{"back", "long_press"}));
    button->SetTrigger("idle");
    EXPECT_EQ(Pending(), std::vector<std::string>{"idle"}) << "a look resets every other trigger";
}

// Two tweens of one second run side by side, one targeting the button's object and one the banner.
// Only the first may stop, and its completion callback must not run.
TEST_F(LongPressButtonTest, DisablingKillsTheTweensOfItsObjectWithoutCompletingThem) {
    int completed = 0;
    float value = 0;
    Engine::Tween own =
        Engine::Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f)
            .SetTarget(button->gameObject())
            .OnComplete([&] { ++completed; });
    float other = 0;
    Engine::Tween elsewhere =
        Engine::Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f)
            .SetTarget(banner);
    // One frame is far short of the tweens' second, so neither can have finished by itself before
    // the button is disabled.
    h.Tick();
    button->set_enabled(false);
    EXPECT_FALSE(own.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(elsewhere.IsActive());
}

// The delayed call outlives the button: 10 frames are 0.167 s, past the 0.1 s delay, so it comes
// due after the object is destroyed, finds its reference empty and returns.
TEST_F(LongPressButtonTest, AShowAfterTheButtonIsGoneDoesNothing) {
    button->Show(true);
    Engine::DestroyImmediate(button->gameObject());
    h.RunFrames(10);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

}  // namespace
}  // namespace Tovu::UI
