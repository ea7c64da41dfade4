/*
 * Drives a scroll view with simulated pointer input and checks where the content's top edge lands.
 * A content height of 900 in a view of 300 leaves 600 hidden, so Top() runs from 300 at the start
 * of the list to 900 at its end while the normalized position falls from 1 to 0. The fixture turns
 * inertia off and clamps the movement, and tests that need coasting or springing switch them on.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::Engine {
namespace {

// A vertical list: the viewport is (0, 0, 200, 300), the content 200 x 900 with its top at the viewport's
// top.
class ScrollRectTest : public UiTesting::UiTest {
protected:
    void SetUp() override {
        auto* canvas = MakeCanvas("C");
        GameObject* view = MakeBox("View", canvas->transform(), Rect(0, 0, 200, 300))->gameObject();
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        GameObject* c = GameObject::CreateUI("Content", view->transform());
        content = c->rectTransform();
        // Anchored along the view's top edge and stretched across its width, so a sizeDelta width
        // of 0 means 200. With the pivot at the top, position 0 aligns both top edges and a
        // positive y scrolls down the list.
        content->set_anchorMin(Vec2(0, 1));
        content->set_anchorMax(Vec2(1, 1));
        content->set_pivot(Vec2(0.5f, 1));
        content->set_sizeDelta(Vec2(0, 900));
        content->set_anchoredPosition(Vec2(0, 0));
        scroll->set_content(content);
        scroll->set_horizontal(false);
        scroll->set_movementType(ScrollRect::MovementType::Clamped);
        scroll->set_inertia(false);
        item = MakeBox("Item", content->transform(), Rect(0, 200, 200, 100));
        item->gameObject()->AddComponent<Button>()->onClick.Add([this] { ++clicks; });
        scroll->onValueChanged.Add([this](Vec2 p) { positions.push_back(p.y); });
        // The first step only records the position. Without it, the first move in a test would
        // raise no onValueChanged.
        h.Tick();
    }

    float Top() const { return content->WorldRect().yMax(); }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Image* item = nullptr;
    int clicks = 0;
    std::vector<float> positions;
};

TEST_F(ScrollRectTest, StartsAtTheTop) {
    EXPECT_FLOAT_EQ(Top(), 300);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, DragMovesTheContentWithThePointerAndCancelsTheClick) {
    Press({100, 250});
    Move({100, 270});  // the drag begins here: the content does not jump by the threshold
    EXPECT_FLOAT_EQ(Top(), 300);
    Move({100, 400});
    // The drag started at 270, so the pointer has moved 130 and the top goes from 300 to 430.
    EXPECT_FLOAT_EQ(Top(), 430);
    Release({100, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 130.f / 600, 1e-4);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 1 - 130.f / 600, 1e-4);
}

TEST_F(ScrollRectTest, ClampedStopsAtBothEnds) {
    Press({100, 250});
    Move({100, 240});
    Move({100, 150});  // pulling down at the top: nothing to show above
    EXPECT_FLOAT_EQ(Top(), 300);
    Move({100, 250 + 590});
    // The pointer travels well over the 600 units that can be scrolled, so the clamp decides the
    // result.
    Move({100, 250 + 900});       // far past the bottom end
    EXPECT_FLOAT_EQ(Top(), 900);  // content bottom at the viewport bottom
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    Release({100, 1150});
}

TEST_F(ScrollRectTest, TapOnAnItemStillClicks) {
    Tap({100, 250});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
    scroll->set_verticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Top(), 900);
    scroll->set_verticalNormalizedPosition(0.5f);
    // Half of the 600 hidden units lie below the view, which puts the top at 300 + 300.
    EXPECT_FLOAT_EQ(Top(), 600);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
    // The setter moves the content at once, but the event waits for the next step.
    h.Tick();
    ASSERT_FALSE(positions.empty());
    EXPECT_FLOAT_EQ(positions.back(), 0.5f);
}

TEST_F(ScrollRectTest, ItemOutsideTheViewportIsNotHit) {
    scroll->set_verticalNormalizedPosition(0);  // the item (was at 200..300) is now 600 higher, off the view
    h.Tick();
    EXPECT_EQ(EventSystem::current()->Raycast({100, 250})->name(), "View");
}

TEST_F(ScrollRectTest, InertiaCoastsAndSlowsDown) {
    scroll->set_inertia(true);
    Press({100, 100});
    // The speed is blended in step by step, so the drag is spread over several moves to let it
    // build up.
    for (int i = 1; i <= 5; ++i) {
        Move({100, 100.f + 20.f * static_cast<float>(i)});
    }
    Release({100, 200});
    const float released = Top();
    const float v0 = scroll->velocity().y;
    EXPECT_GT(v0, 100);
    h.Tick();
    const float afterOne = Top();
    EXPECT_GT(afterOne, released);
    h.RunFor(0.5);
    EXPECT_LT(scroll->velocity().y, v0);
    // At the default rate, ten seconds shrink the speed by a factor of about 2e-9, far below the
    // cutoff of 1, so the exact comparison with 0 holds.
    h.RunFor(10);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    EXPECT_LE(Top(), 900);  // clamped at the end
}

TEST_F(ScrollRectTest, ElasticPullsBackAfterOverscroll) {
    scroll->set_movementType(ScrollRect::MovementType::Elastic);
    Press({100, 250});
    Move({100, 200});
    Move({100, 100});  // pulled down 150 past the top: it gives way only partly
    const float pulled = Top();
    // A top of 300 would mean no give at all, and 150 would mean the content followed the pointer
    // without resistance.
    EXPECT_LT(pulled, 300);
    EXPECT_GT(pulled, 150);
    Release({100, 100});
    // Two seconds is long against the default elasticity of 0.1, so the spring has settled.
    h.RunFor(2);
    EXPECT_NEAR(Top(), 300, 0.5f);
}

}  // namespace
}  // namespace Tovu::Engine
