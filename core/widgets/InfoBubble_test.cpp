/*
 * Follows the bubble through simulated time and checks its alpha, its active flag and its promise
 * together. With the default settings a showing lasts 2.15 s: the fade-out starts after 2 s and
 * takes 0.15 s. The tests close it by timer, tap, Hide and a deactivated parent, and look for
 * timers left over from an earlier showing.
 */
#include "core/widgets/InfoBubble.h"

#include <gtest/gtest.h>

#include "core/widgets/WidgetsTestSupport.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Tovu::UI {
namespace {

using Engine::Promise;

class InfoBubbleTest : public Core::UI::Testing::WidgetsTest {
protected:
    // Leaves the bubble hidden with alpha 0, the state from which Show starts a new promise and a
    // full fade-in.
    InfoBubbleTest() {
        Engine::SceneManager::BuildScope build;
        Engine::Image* background =
            Engine::UiFactory::CreateImage("Bubble", canvas->transform(), Engine::Vec2(200, 80));
        group = background->gameObject()->AddComponent<Engine::CanvasGroup>();
        group->set_alpha(0);
        bubble = background->gameObject()->AddComponent<InfoBubble>();
        background->gameObject()->SetActive(false);
    }
    // Reads the object's own flag, which stays on when only a parent is deactivated.
    bool Showing() const { return bubble->gameObject()->activeSelf(); }
    // One frame with a press of the primary pointer somewhere far from the bubble.
    void TapElsewhere() {
        Engine::Input::QueuePointerDown(Engine::Vec2(10, 10));
        h.Tick();
        // Only queued here; a later tick takes the release in.
        Engine::Input::QueuePointerUp(Engine::Vec2(10, 10));
    }

    Engine::CanvasGroup* group = nullptr;
    InfoBubble* bubble = nullptr;
};

TEST_F(InfoBubbleTest, FadesInStaysThenFadesOutAndResolvesAtTheEndOfTheFadeOut) {
    Promise<> closed = bubble->Show();
    EXPECT_TRUE(Showing());
    EXPECT_TRUE(closed.IsPending());
    h.RunFor(0.075);
    // Halfway through the 0.15 s fade; the wide bounds leave room for easing and frame steps.
    EXPECT_GT(group->alpha(), 0.2f);
    EXPECT_LT(group->alpha(), 0.9f);
    h.RunFor(0.095);  // 0.17 s
    EXPECT_FLOAT_EQ(group->alpha(), 1) << "fully visible after the 0.15 s fade-in";
    h.RunFor(1.8);  // 1.97 s
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_TRUE(closed.IsPending());
    h.RunFor(0.1);  // 2.07 s
    // 0.07 s into the fade-out, so the alpha is between 1 and 0 and the promise must still wait.
    EXPECT_LT(group->alpha(), 1) << "the fade-out starts at 2 s";
    EXPECT_GT(group->alpha(), 0);
    EXPECT_TRUE(closed.IsPending());
    h.RunFor(0.1);  // 2.17 s
    EXPECT_TRUE(closed.IsResolved()) << "resolved at 2.15 s";
    EXPECT_FALSE(Showing());
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_TRUE(failures.empty());
}

TEST_F(InfoBubbleTest, ATapAnywhereClosesItAtOnceUnlessCloseOnTapIsOff) {
    Promise<> closed = bubble->Show();
    h.RunFor(1.0);
    TapElsewhere();
    EXPECT_TRUE(closed.IsResolved());
    EXPECT_FALSE(Showing());
    EXPECT_EQ(Engine::Tweens::TweensById(Engine::TweenKey(bubble)).size(), 0u) << "its fades are gone";

    bubble->closeOnTap = false;
    Promise<> second = bubble->Show();
    h.RunFor(0.5);
    TapElsewhere();
    EXPECT_TRUE(second.IsPending());
    EXPECT_TRUE(Showing());
}

TEST_F(InfoBubbleTest, ShowingAnOpenBubbleGivesAResolvedPromiseAndKeepsItsTimers) {
    Promise<> first = bubble->Show();
    h.RunFor(1.0);
    Promise<> again = bubble->Show();
    EXPECT_TRUE(again.IsResolved()) << "callers take it as closed";
    EXPECT_TRUE(first.IsPending());
    // The first showing ends at 2.15 s; timers restarted by the second call would have run until
    // 3.15 s.
    h.RunFor(1.17);  // 2.17 s from the first Show
    EXPECT_TRUE(first.IsResolved()) << "the timers were not restarted";
    EXPECT_FALSE(Showing());
}

TEST_F(InfoBubbleTest, HideAtOnceOrAfterADelay) {
    Promise<> first = bubble->Show();
    bubble->Hide(0);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(first.IsResolved());

    bubble->autoCloseTime = 0;
    Promise<> second = bubble->Show();
    h.RunFor(5.0);
    EXPECT_TRUE(second.IsPending()) << "no automatic close";
    bubble->Hide(0.5f);
    // Past the 0.5 s delay but before 0.65 s, when the fade-out is complete, so the promise is
    // still pending.
    h.RunFor(0.6);
    EXPECT_TRUE(second.IsPending());
    h.RunFor(0.07);  // 0.67 s: the delay and the fade-out
    EXPECT_TRUE(second.IsResolved());
    EXPECT_FALSE(Showing());
}

TEST_F(InfoBubbleTest, GoingInactiveAnyOtherWayResolvesAndEndsTheTimers) {
    Promise<> first = bubble->Show();
    h.RunFor(1.0);
    // Deactivating the parent disables the bubble without any call to it, so only OnDisable can
    // settle the promise.
    canvas->gameObject()->SetActive(false);
    EXPECT_TRUE(first.IsResolved());
    canvas->gameObject()->SetActive(true);
    EXPECT_TRUE(Showing()) << "its own flag is still on";

    // A showing that follows a hide at once is not closed by the timer of the one before.
    bubble->Hide(0);
    // The hide before this is needed: the bubble is active again with its canvas, and Show on an
    // active bubble would only return a resolved promise.
    Promise<> second = bubble->Show();
    // The first showing's timer would have closed the bubble at 2.15 s, well inside this wait,
    // while the second showing's fade-out starts only 2 s after its own Show.
    h.RunFor(1.5);  // 2.5 s after the first showing began
    EXPECT_TRUE(second.IsPending());
    EXPECT_TRUE(Showing());
    h.RunFor(0.7);  // 2.2 s after the second showing began
    EXPECT_TRUE(second.IsResolved());
}

TEST_F(InfoBubbleTest, AHandlerOfThePromiseFindsTheBubbleClosedAndMayShowItAgain) {
    Promise<> again;
    bubble->Show().Then([&] {
        EXPECT_FALSE(Showing());
        again = bubble->Show();
    });
    // The tap closes the first showing, and the handler opens the second within the same tick.
    TapElsewhere();
    EXPECT_TRUE(Showing());
    EXPECT_TRUE(again.IsPending());
}

}  // namespace
}  // namespace Tovu::UI
