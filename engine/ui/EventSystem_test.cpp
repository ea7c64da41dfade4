/*
 * Drives the event system with simulated pointer input over whole engine frames and checks which
 * handlers ran, and in what order. The fixture puts two boxes on a canvas, each with a recorder
 * that appends entries such as "A.down" to one shared log. Tests compare the complete log, so an
 * extra, missing or swapped event fails them; clearing it between steps limits a check to the
 * latest frames. Press, Move and Release have already taken effect when they return, while input
 * queued by hand needs a Tick.
 */
#include "engine/ui/EventSystem.h"
#include "engine/scene/Destroy.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::Engine {
namespace {

using UiTesting::DragRecorder;
using UiTesting::PointerRecorder;
using Log = std::vector<std::string>;

class EventSystemTest : public UiTesting::UiTest {
protected:
    void SetUp() override {
        canvas = MakeCanvas("Canvas");
        // A spans x 0 to 100 and B spans 200 to 300, leaving a gap where a point such as (150, 50)
        // hits nothing.
        a = MakeBox("A", canvas->transform(), Rect(0, 0, 100, 100));
        b = MakeBox("B", canvas->transform(), Rect(200, 0, 100, 100));
        a->gameObject()->AddComponent<PointerRecorder>(log, "A");
        b->gameObject()->AddComponent<PointerRecorder>(log, "B");
        h.Tick();
    }

    Canvas* canvas = nullptr;
    Image* a = nullptr;
    Image* b = nullptr;
    Log log;
};

TEST_F(EventSystemTest, TapIsEnterDownUpClickExitInThatOrderAcrossFrames) {
    Press({50, 50});
    EXPECT_EQ(log, (Log{"A.enter", "A.down"}));
    log.clear();
    Release({50, 50});
    // The exit comes although the pointer never left A: a raised pointer is over nothing.
    EXPECT_EQ(log, (Log{"A.up", "A.click", "A.exit"}));
}

TEST_F(EventSystemTest, DownAndUpWithinOneFrameIsStillAClick) {
    Input::QueuePointerDown({50, 50});
    Input::QueuePointerUp({50, 50});
    // Both changes arrive in one frame, so a single Process call has to run press, move and
    // release in turn.
    h.Tick();
    EXPECT_EQ(log, (Log{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
}

TEST_F(EventSystemTest, ReleasingOverAnotherObjectIsNoClick) {
    Press({50, 50});
    Move({250, 50});
    Release({250, 50});
    // The up still goes to A, which holds the press, while the click is withheld because the
    // nearest click handler at the release point is B.
    EXPECT_EQ(log, (Log{"A.enter", "A.down", "A.exit", "B.enter", "A.up", "B.exit"}));
}

TEST_F(EventSystemTest, MovingOffSendsExitOnThatFrame) {
    Press({50, 50});
    log.clear();
    // About 14 pixels, more than the drag threshold, but A has no drag handler here, so no drag
    // begins and the click survives.
    Move({60, 60});
    EXPECT_TRUE(log.empty());
    Move({150, 50});  // over nothing
    EXPECT_EQ(log, (Log{"A.exit"}));
    log.clear();
    Move({50, 50});  // back on
    EXPECT_EQ(log, (Log{"A.enter"}));
    log.clear();
    Release({50, 50});
    // Leaving A and coming back does not end the press; only the object under the pointer at
    // release matters for the click.
    EXPECT_EQ(log, (Log{"A.up", "A.click", "A.exit"}));
}

// The points lie inside A and B, so the log would fill if hovering with a raised pointer counted.
TEST_F(EventSystemTest, NoEventsWhilePointerIsUp) {
    Move({50, 50});
    Move({250, 50});
    h.RunFrames(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestAncestorWithAHandler) {
    // C has no handlers of its own; its parent P does.
    GameObject* p = MakeRect("P", canvas->transform(), Rect(0, 200, 200, 200));
    p->AddComponent<PointerRecorder>(log, "P");
    MakeBox("C", p->transform(), Rect(50, 250, 50, 50));
    h.Tick();
    // The point is inside C, which spans x 50 to 100 and y 250 to 300.
    Tap({60, 260});
    // Enter and exit go to every object entered (C has no handler); down, up and click go to P.
    EXPECT_EQ(log, (Log{"P.enter", "P.down", "P.up", "P.click", "P.exit"}));
}

TEST_F(EventSystemTest, TheNearestHandlerTakesTheEventNotAllAncestors) {
    GameObject* p = MakeRect("P", canvas->transform(), Rect(0, 200, 200, 200));
    p->AddComponent<PointerRecorder>(log, "P");
    Image* c = MakeBox("C", p->transform(), Rect(50, 250, 50, 50));
    c->gameObject()->AddComponent<PointerRecorder>(log, "C");
    h.Tick();
    Tap({60, 260});
    // Enter and exit reach both objects, innermost first, while down, up and click stop at C.
    EXPECT_EQ(log, (Log{"C.enter", "P.enter", "C.down", "C.up", "C.click", "C.exit", "P.exit"}));
}

TEST_F(EventSystemTest, DragPastTheThresholdCancelsTheClick) {
    a->gameObject()->AddComponent<DragRecorder>(log, "A");
    h.Tick();
    Press({50, 50});
    Move({55, 50});  // 5 px: below the 10 px threshold
    EXPECT_EQ(log, (Log{"A.enter", "A.down"}));
    Move({62, 50});  // 12 px from the press
    // The frame that passes the threshold sends both begin-drag and the first drag.
    EXPECT_EQ(log, (Log{"A.enter", "A.down", "A.beginDrag", "A.drag"}));
    log.clear();
    Release({62, 50});
    // A takes both the press and the drag, so it keeps the press and gets its up only now, before
    // end-drag. The click was cancelled when the drag began.
    EXPECT_EQ(log, (Log{"A.up", "A.endDrag", "A.exit"}));
}

TEST_F(EventSystemTest, SmallWobbleBelowTheThresholdStillClicks) {
    a->gameObject()->AddComponent<DragRecorder>(log, "A");
    h.Tick();
    Press({50, 50});
    // Compared as squares, 36 + 36 = 72 stays under 100, so the click remains possible.
    Move({56, 56});  // about 8.5 px
    Release({56, 56});
    EXPECT_EQ(log, (Log{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
}

TEST_F(EventSystemTest, DragHandlerAboveThePressTakesThePressAway) {
    // A list that drags, with an item that takes presses.
    GameObject* list = MakeRect("List", canvas->transform(), Rect(0, 300, 300, 300));
    auto* dragger = list->AddComponent<DragRecorder>(log, "List");
    Image* item = MakeBox("Item", list->transform(), Rect(0, 300, 100, 100));
    item->gameObject()->AddComponent<PointerRecorder>(log, "Item");
    h.Tick();
    Press({50, 350});
    Move({50, 380});
    EXPECT_EQ(log, (Log{"Item.enter", "Item.down", "List.beginDrag", "Item.up", "List.drag"}));
    // The drag begins at the point where the threshold was passed, not at the press point, and the
    // first delta is the whole jump, 380 - 350 = 30.
    EXPECT_EQ(dragger->beginPosition, Vec2(50, 380));
    EXPECT_EQ(dragger->lastDelta, Vec2(0, 30));
    log.clear();
    Move({50, 390});
    EXPECT_EQ(log, (Log{"List.drag"}));
    log.clear();
    Release({50, 390});
    // No second up and no click: the press was taken away.
    EXPECT_EQ(log, (Log{"List.endDrag", "Item.exit"}));
}

TEST_F(EventSystemTest, DragEventsOnlyWhenThePointerMoves) {
    GameObject* area = MakeRect("Area", canvas->transform(), Rect(0, 300, 300, 300));
    // Gives the area a graphic, without which the raycast would have nothing to hit there.
    area->AddComponent<Image>();
    area->AddComponent<DragRecorder>(log, "Area");
    h.Tick();
    Press({50, 350});
    Move({50, 400});
    // The pointer is still down in these frames but its delta is zero, so the single drag entry
    // must stay the only one.
    h.RunFrames(3);  // held still
    EXPECT_EQ(log, (Log{"Area.beginDrag", "Area.drag"}));
}

TEST_F(EventSystemTest, ButtonClickRaisesOnClickOnlyWhenInteractable) {
    Image* image = MakeBox("Btn", canvas->transform(), Rect(0, 500, 100, 100));
    auto* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    h.Tick();
    Tap({50, 550});
    EXPECT_EQ(clicks, 1);
    button->set_interactable(false);
    Tap({50, 550});
    EXPECT_EQ(clicks, 1);
    // The button's own switch is turned back on so that the group alone blocks the next tap.
    button->set_interactable(true);
    auto* group = image->gameObject()->AddComponent<CanvasGroup>();
    group->set_interactable(false);
    Tap({50, 550});
    EXPECT_EQ(clicks, 1);
    group->set_interactable(true);
    Tap({50, 550});
    EXPECT_EQ(clicks, 2);
}

// The group sits on the parent, so the button has to take the state of its ancestors into account
// as well as its own, and show it in its tint.
TEST_F(EventSystemTest, ButtonInsideNonInteractableParentGroupIgnoresClicks) {
    GameObject* panel = MakeRect("Panel", canvas->transform(), Rect(0, 500, 200, 200));
    panel->AddComponent<CanvasGroup>()->set_interactable(false);
    Image* image = MakeBox("Btn", panel->transform(), Rect(0, 500, 100, 100));
    auto* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    h.Tick();
    Tap({50, 550});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(image->tint(), button->colors().disabledColor);
}

TEST_F(EventSystemTest, ButtonTintFollowsThePress) {
    Image* image = MakeBox("Btn", canvas->transform(), Rect(0, 500, 100, 100));
    auto* button = image->gameObject()->AddComponent<Button>();
    h.Tick();
    EXPECT_EQ(image->tint(), button->colors().normalColor);
    Press({50, 550});
    // The tint must change within the frame of the press, without waiting for the release.
    EXPECT_EQ(image->tint(), button->colors().pressedColor);
    Release({50, 550});
    EXPECT_EQ(image->tint(), button->colors().normalColor);
    EXPECT_EQ(image->color(), Color::White());  // the colour set by code is untouched
}

TEST_F(EventSystemTest, ThrowingListenerIsReportedAndOthersStillRun) {
    Image* image = MakeBox("Btn", canvas->transform(), Rect(0, 500, 100, 100));
    auto* button = image->gameObject()->AddComponent<Button>();
    int later = 0;
    // Added first, so the second listener counts only if the failure of this one does not stop the
    // rest.
    button->onClick.Add([] { throw InvalidOperationException("boom"); });
    button->onClick.Add([&] { ++later; });
    h.Tick();
    Tap({50, 550});
    EXPECT_EQ(later, 1);
    ASSERT_EQ(h.UnhandledReports().size(), 1u);
    EXPECT_NE(h.UnhandledReports()[0].find("Button.onClick"), std::string::npos);
}

// Handles only the down event, so one tap makes it fail exactly once.
class ThrowingHandler : public UIBehaviour, public IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { throw InvalidOperationException("down failed"); }
};

TEST_F(EventSystemTest, ThrowingHandlerIsReportedAndTheFrameGoesOn) {
    a->gameObject()->AddComponent<ThrowingHandler>();
    h.Tick();
    // The up, click and exit entries come after the failure and show that the press carried on
    // normally.
    Tap({50, 50});
    // The recorder on the same object still got everything.
    EXPECT_EQ(log, (Log{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
    ASSERT_EQ(h.UnhandledReports().size(), 1u);
    EXPECT_NE(h.UnhandledReports()[0].find("ThrowingHandler.OnPointerDown"), std::string::npos);
}

// Destroys its object at once, in the middle of ProcessPress, which still has the press and drag
// objects to work out.
class DestroyOnDown : public UIBehaviour, public IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { DestroyImmediate(gameObject()); }
};

TEST_F(EventSystemTest, HandlerDestroyingItsObjectIsSafe) {
    Image* doomed = MakeBox("Doomed", canvas->transform(), Rect(0, 500, 100, 100));
    doomed->gameObject()->AddComponent<DestroyOnDown>();
    h.Tick();
    Press({50, 550});
    // The move and the release run with the pressed object already gone, so they must cope with
    // dead references without a failure being reported.
    Move({50, 560});
    Release({50, 560});
    h.Tick();
    EXPECT_TRUE(h.UnhandledReports().empty());
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
}

TEST_F(EventSystemTest, DisabledHandlerComponentGetsNothing) {
    auto* recorder = b->gameObject()->GetComponent<PointerRecorder>();
    // Only the recorder is disabled. B's image can still be hit, so the empty log shows that
    // delivery skipped the component, not that the raycast missed.
    recorder->set_enabled(false);
    h.Tick();
    Tap({250, 50});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, BackKeyIsLeftToInput) {
    bool sawBack = false;
    // The flag accumulates because the key counts as pressed down in one frame only.
    h.engine().AddPhaseHandler(Phase::Update, "back", [&] { sawBack = sawBack || Input::GetBackKeyDown(); });
    Input::QueueKeyPress(KeyCode::Escape);
    Input::QueuePointerDown({50, 50});
    // The key and the pointer arrive in the same frame, and neither may swallow the other.
    h.Tick();
    EXPECT_TRUE(sawBack);
    EXPECT_EQ(log, (Log{"A.enter", "A.down"}));
}

TEST_F(EventSystemTest, ClicksAreSeenByUpdateOfTheSameFrame) {
    Image* image = MakeBox("Btn", canvas->transform(), Rect(0, 500, 100, 100));
    auto* button = image->gameObject()->AddComponent<Button>();
    bool clicked = false;
    bool seenInUpdate = false;
    button->onClick.Add([&] { clicked = true; });
    h.engine().AddPhaseHandler(Phase::Update, "check", [&] { seenInUpdate = seenInUpdate || clicked; });
    h.Tick();
    Input::QueuePointerDown({50, 550});
    Input::QueuePointerUp({50, 550});
    // Press and release share this one frame, so the check passes only if the event system runs
    // before the Update phase.
    h.Tick();
    EXPECT_TRUE(seenInUpdate);
}

TEST_F(EventSystemTest, PointerEventDataDescribesThePress) {
    class Probe : public UIBehaviour, public IPointerUpHandler {
    public:
        void OnPointerUp(PointerEventData& e) override {
            press = e.pressPosition;
            position = e.position;
            // Read during the up event, because ProcessRelease clears pointerPress afterwards.
            pressObject = e.pointerPress.Get();
        }
        Vec2 press, position;
        GameObject* pressObject = nullptr;
    };
    auto* probe = a->gameObject()->AddComponent<Probe>();
    h.Tick();
    Press({10, 20});
    Move({14, 22});
    // The release is 6 and 4 pixels from the press. The event must carry this new position while
    // pressPosition keeps the old one.
    Release({16, 24});
    EXPECT_EQ(probe->press, Vec2(10, 20));
    EXPECT_EQ(probe->position, Vec2(16, 24));
    EXPECT_EQ(probe->pressObject, a->gameObject());
    // The press is over, so its data is no longer handed out.
    EXPECT_EQ(EventSystem::current()->pointerEventData(), nullptr);
}

}  // namespace
}  // namespace Tovu::Engine
