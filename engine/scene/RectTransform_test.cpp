/*
 * Checks where RectTransform places rectangles: roots that fill the logical screen, children laid
 * out from anchors, pivot, size and offset, and children under scaled or changed parents. The
 * tests build small canvas and child trees through the fixture, set layout values, and compare
 * world rectangles in a space where y grows upwards from the bottom left of the screen. The
 * table-driven suite feeds single children of a 540 x 960 root through one test body. The last
 * test covers swapping an object's plain transform for a rectangular one while its place in the
 * hierarchy stays.
 */
#include "engine/scene/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

// Compares field by field with a tolerance of 0.001, since the layout arithmetic runs in floats
// and exact equality could fail on rounding.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class RectTransformTest : public ::testing::Test {
protected:
    RectTransform* Canvas() { return GameObject::CreateUI("Canvas", nullptr)->rectTransform(); }
    RectTransform* Child(RectTransform* parent) {
        return GameObject::CreateUI("Child", parent)->rectTransform();
    }

    EngineHarness h;
    // The returned scene is dropped: the call is made for its effect, before a test body creates a
    // parentless canvas.
    void SetUp() override { (void)h.scene(); }
};

TEST_F(RectTransformTest, RootFillsTheLogicalScreen) {
    RectTransform* canvas = Canvas();
    EXPECT_TRUE(canvas->IsRoot());
    ExpectRect(canvas->WorldRect(), Rect(0, 0, 540, 960));
    // rect() is measured from the pivot, so a centred pivot puts the lower left corner at -540 / 2
    // = -270 and -960 / 2 = -480.
    ExpectRect(canvas->rect(), Rect(-270, -480, 540, 960));
    canvas->set_sizeDelta({5, 5});  // does not move a root
    canvas->set_anchoredPosition({30, 30});
    ExpectRect(canvas->WorldRect(), Rect(0, 0, 540, 960));

    // The root size is static, so the change reaches a canvas that was created before the call.
    RectTransform::SetRootSize({1080, 1920});
    ExpectRect(canvas->WorldRect(), Rect(0, 0, 1080, 1920));
    // One zero dimension is enough for the size to be refused.
    EXPECT_THROW(RectTransform::SetRootSize({0, 10}), ArgumentOutOfRangeException);
}

// One row of the layout table. Worked example, CentredMoved: the anchors meet at (270, 480), the
// offset (10, -20) moves the pivot to (280, 460), and half of 100 x 50 is taken off to give the
// corner (230, 435).
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expectedWorld;
};

class RectLayoutTest : public RectTransformTest, public ::testing::WithParamInterface<LayoutCase> {};

// The size is the anchor span plus sizeDelta. StretchedInset spans the whole 540 x 960 parent, so
// a delta of (-40, -100) leaves 500 x 860, and the centred pivot splits the inset evenly into 20
// and 50 on each side.
TEST_P(RectLayoutTest, WorldRectFollowsAnchorsPivotAndSize) {
    const LayoutCase& c = GetParam();
    RectTransform* canvas = Canvas();
    RectTransform* r = Child(canvas);
    r->set_anchorMin(c.anchorMin);
    r->set_anchorMax(c.anchorMax);
    r->set_pivot(c.pivot);
    r->set_sizeDelta(c.sizeDelta);
    r->set_anchoredPosition(c.anchoredPosition);
    ExpectRect(r->WorldRect(), c.expectedWorld);
    // Corner 0 must lie on the left edge and corner 2 on the top edge, so these two checks tie the
    // corner order to the rectangle.
    auto corners = r->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.expectedWorld.xMin(), 1e-3f);
    EXPECT_NEAR(corners[2].y, c.expectedWorld.yMax(), 1e-3f);
}

// Parent: the 540 x 960 root.
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"CentredDefault",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {100, 100},
                   {0, 0},
                   Rect(220, 430, 100, 100)},
        LayoutCase{"CentredMoved",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {100, 50},
                   {10, -20},
                   Rect(230, 435, 100, 50)},
        LayoutCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, Rect(0, 0, 540, 960)},
        LayoutCase{
            "StretchedInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -100}, {0, 0}, Rect(20, 50, 500, 860)},
        LayoutCase{
            "TopLeftCornerPivot", {0, 1}, {0, 1}, {0, 1}, {200, 80}, {10, -10}, Rect(10, 870, 200, 80)},
        LayoutCase{"BottomRightPivotOne", {1, 0}, {1, 0}, {1, 0}, {60, 60}, {-5, 5}, Rect(475, 5, 60, 60)},
        LayoutCase{
            "TopBarStretchedWide", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, Rect(0, 840, 540, 120)},
        LayoutCase{
            "HalfWidthLeftPivotZero", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, Rect(0, 0, 270, 960)}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, NestedRectsAndScale) {
    RectTransform* canvas = Canvas();
    RectTransform* panel = Child(canvas);
    panel->set_anchorMin({0, 0});
    panel->set_anchorMax({1, 0.5f});
    panel->set_sizeDelta({-40, 0});  // 500 x 480, centred in the lower half
    RectTransform* button = Child(panel);
    button->set_anchorMin({1, 1});
    button->set_anchorMax({1, 1});
    // The pivot sits on the anchor at the panel's upper right corner (520, 480), so the button
    // extends left and down from there: 520 - 100 = 420 and 480 - 40 = 440.
    button->set_pivot({1, 1});
    button->set_sizeDelta({100, 40});
    ExpectRect(panel->WorldRect(), Rect(20, 0, 500, 480));
    ExpectRect(button->WorldRect(), Rect(420, 440, 100, 40));

    panel->set_localScale({0.5f, 0.5f, 1});  // scales about the panel's pivot (270, 240)
    ExpectRect(panel->WorldRect(), Rect(145, 120, 250, 240));
    // The button inherits the scale and stays in the panel's corner, which is now (395, 360). Its
    // size halves to 50 x 20, so its own corner is (345, 340).
    ExpectRect(button->WorldRect(), Rect(345, 340, 50, 20));
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors) {
    RectTransform* r = Child(Canvas());
    r->set_anchorMin({0, 0});
    r->set_anchorMax({1, 1});
    // Offsets are measured from the matching anchor corner. With full stretch the width is 540 -
    // 10 - 30 = 500 and the height is 960 - 20 - 40 = 900.
    r->set_offsetMin({10, 20});
    r->set_offsetMax({-30, -40});
    ExpectRect(r->WorldRect(), Rect(10, 20, 500, 900));
    EXPECT_NEAR(r->offsetMin().x, 10, 1e-3f);
    EXPECT_NEAR(r->offsetMax().y, -40, 1e-3f);

    // The anchors stay stretched, so reaching a width of 100 cannot mean storing 100 as the delta:
    // it takes 100 - 540 = -440. The other axis must keep its 900.
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(r->rect().width, 100, 1e-3f);
    EXPECT_NEAR(r->rect().height, 900, 1e-3f);
}

TEST_F(RectTransformTest, LocalAndWorldPositionMoveTheAnchoredPosition) {
    RectTransform* r = Child(Canvas());
    r->set_anchorMin({0, 0});
    r->set_anchorMax({0, 0});
    // The canvas's own origin is its pivot, the screen centre.
    r->set_position({100, 200, 0});
    // With both anchors at the parent's lower left corner, the anchored position equals the world
    // position.
    EXPECT_NEAR(r->anchoredPosition().x, 100, 1e-3f);
    EXPECT_NEAR(r->anchoredPosition().y, 200, 1e-3f);
    // The local position counts from the canvas pivot instead: 100 - 270 = -170.
    EXPECT_NEAR(r->localPosition().x, -170, 1e-3f);
    EXPECT_NEAR(r->position().y, 200, 1e-3f);
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlace) {
    RectTransform* canvas = Canvas();
    RectTransform* left = Child(canvas);
    left->set_anchorMin({0, 0});
    left->set_anchorMax({0.5f, 1});
    left->set_sizeDelta({0, 0});
    RectTransform* item = Child(canvas);
    item->set_anchoredPosition({50, 60});
    // Copied before the move. The new parent covers only the left half, so its centre is at x =
    // 135 rather than 270, and the item's parent-relative values have to change for the world
    // rectangle to stay.
    const Rect before = item->WorldRect();
    item->SetParent(left);
    ExpectRect(item->WorldRect(), before);
}

TEST_F(RectTransformTest, AddingARectTransformReplacesThePlainOne) {
    GameObject* parent = GameObject::CreateUI("Canvas", nullptr);
    GameObject* go = GameObject::Create("Plain", parent->transform());
    GameObject* child = GameObject::Create("Kid", go->transform());
    // Tracks the plain transform without owning it, so the test can see that it died in the
    // replacement.
    Ref<Transform> old(go->transform());
    RectTransform* rect = go->AddComponent<RectTransform>();
    EXPECT_FALSE(old);
    EXPECT_EQ(go->transform(), rect);
    EXPECT_EQ(go->rectTransform(), rect);
    EXPECT_EQ(rect->parent(), parent->transform());
    // The child must be linked to the new transform, as a link to the old one would dangle.
    EXPECT_EQ(child->transform()->parent(), rect);
    EXPECT_EQ(go->AddComponent<RectTransform>(), rect);
    // Asking for the base type also returns the existing component, so an object never ends up
    // with a second transform here.
    EXPECT_EQ(go->AddComponent<Transform>(), rect);
    // Runs a frame over the changed hierarchy, after the old transform has been replaced.
    h.Tick();
}

}  // namespace
}  // namespace Tovu::Engine
