/*
 * Checks layout groups end to end by building small object trees, running layout and comparing the
 * resulting world rectangles. A table of cases covers spacing, padding, alignment, size control
 * and forced expansion for both directions. Further tests cover children that are left out, nested
 * groups under a content size fitter, and text that sets its own width. Layout is started in three
 * ways: by a frame tick, by Canvas::ForceUpdateCanvases and by LayoutRebuilder directly.
 */
#include "engine/scene/Destroy.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTesting.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Tovu::Engine {
namespace {

// Children's world rectangles after layout, for a group at (0, 0, 300, 200).
struct LayoutCase {
    const char* name;
    bool vertical;
    // Runs after the group is added and before it has children.
    std::function<void(HorizontalOrVerticalLayoutGroup&)> configure;
    std::vector<Vec2> childSizes;  // sizeDelta before layout (and preferred size through a LayoutElement)
    // World y counts from the bottom while groups fill from the top, so a 40 high child at the top
    // of the 200 high group has y = 160.
    std::vector<Rect> expected;
};

class LayoutGroupTest : public UiTesting::UiTest {};

std::vector<LayoutCase> Cases() {
    return {
        {"horizontal: children keep their sizes, left to right with spacing",
         false,
         [](HorizontalOrVerticalLayoutGroup& g) { g.set_spacing(10); },
         {{50, 40}, {30, 20}},
         {Rect(0, 160, 50, 40), Rect(60, 180, 30, 20)}},
        {"horizontal: padding and middle-center alignment",
         false,
         [](HorizontalOrVerticalLayoutGroup& g) {
             // The values are left, right, top and bottom: 200 - 5 - 15 leaves the 180 of height
             // in which the children are centred.
             g.set_padding(RectOffset{10, 20, 5, 15});
             g.set_spacing(10);
             g.set_childAlignment(TextAnchor::MiddleCenter);
         },
         {{50, 40}, {30, 20}},
         // Content 90 wide in 270 of padded width: starts at 10 + 90; rows centred in 180 below the top 5.
         {Rect(100, 85, 50, 40), Rect(160, 95, 30, 20)}},
        {"horizontal: lower-right alignment",
         false,
         [](HorizontalOrVerticalLayoutGroup& g) { g.set_childAlignment(TextAnchor::LowerRight); },
         {{50, 40}, {30, 20}},
         {Rect(220, 0, 50, 40), Rect(270, 0, 30, 20)}},
        {"horizontal: controlled and force-expanded widths share the space",
         false,
         [](HorizontalOrVerticalLayoutGroup& g) {
             // Control lets the group set the widths, and expansion gives out the surplus: 300 -
             // 80 = 220, or 110 each, so the widths are 50 + 110 and 30 + 110.
             g.set_childControlWidth(true);
             g.set_childForceExpandWidth(true);
             g.set_spacing(0);
         },
         {{50, 40}, {30, 20}},
         // Preferred 50 + 30, surplus 220 shared equally.
         {Rect(0, 160, 160, 40), Rect(160, 180, 140, 20)}},
        {"horizontal: controlled heights fill the row when expanded",
         false,
         [](HorizontalOrVerticalLayoutGroup& g) {
             // With both flags the children's own heights of 40 and 20 give way to the full 200,
             // while their widths stay at 50 and 30.
             g.set_childControlHeight(true);
             g.set_childForceExpandHeight(true);
         },
         {{50, 40}, {30, 20}},
         {Rect(0, 0, 50, 200), Rect(50, 0, 30, 200)}},
        {"horizontal: force expand without control centres each child in its share",
         false,
         [](HorizontalOrVerticalLayoutGroup& g) {
             // The children leave 200 free, 100 for each, so each share is 150 wide. A child keeps
             // its width of 50 and is centred with 50 on either side, at x = 50 and 150 + 50 =
             // 200.
             g.set_childForceExpandWidth(true);
             g.set_childAlignment(TextAnchor::UpperCenter);
         },
         {{50, 40}, {50, 40}},
         {Rect(50, 160, 50, 40), Rect(200, 160, 50, 40)}},
        {"vertical: top to bottom with spacing",
         true,
         [](HorizontalOrVerticalLayoutGroup& g) { g.set_spacing(5); },
         {{50, 40}, {30, 20}},
         {Rect(0, 160, 50, 40), Rect(0, 135, 30, 20)}},
        {"vertical: upper-center alignment centres across",
         true,
         [](HorizontalOrVerticalLayoutGroup& g) { g.set_childAlignment(TextAnchor::UpperCenter); },
         {{50, 40}, {30, 20}},
         {Rect(125, 160, 50, 40), Rect(135, 140, 30, 20)}},
        {"vertical: controlled widths stretch to the padded width",
         true,
         [](HorizontalOrVerticalLayoutGroup& g) {
             // The padding leaves 300 - 10 - 10 = 280 for the width. Heights are not controlled,
             // so the children keep 40 and 20.
             g.set_padding(RectOffset{10, 10, 0, 0});
             g.set_childControlWidth(true);
             g.set_childForceExpandWidth(true);
         },
         {{50, 40}, {30, 20}},
         {Rect(10, 160, 280, 40), Rect(10, 140, 280, 20)}},
        {"vertical: lower alignment stacks from the bottom up",
         true,
         [](HorizontalOrVerticalLayoutGroup& g) { g.set_childAlignment(TextAnchor::LowerLeft); },
         {{50, 40}, {30, 20}},
         {Rect(0, 20, 50, 40), Rect(0, 0, 30, 20)}},
    };
}

TEST_F(LayoutGroupTest, PositionsChildren) {
    for (const auto& tc : Cases()) {
        SCOPED_TRACE(tc.name);
        auto* canvas = MakeCanvas("C");
        GameObject* groupObject = MakeRect("Group", canvas->transform(), Rect(0, 0, 300, 200));
        HorizontalOrVerticalLayoutGroup* group = nullptr;
        if (tc.vertical) {
            group = groupObject->AddComponent<VerticalLayoutGroup>();
        } else {
            group = groupObject->AddComponent<HorizontalLayoutGroup>();
        }
        tc.configure(*group);
        std::vector<RectTransform*> children;
        for (std::size_t i = 0; i < tc.childSizes.size(); ++i) {
            GameObject* child =
                MakeRect("Child" + std::to_string(i), groupObject->transform(), Rect(0, 0, 1, 1));
            // The same numbers go into sizeDelta, which an axis without control keeps, and into
            // the preferred size, which a controlled axis starts from. A case can therefore switch
            // control on without new inputs.
            child->rectTransform()->set_sizeDelta(tc.childSizes[i]);
            child->rectTransform()->set_pivot(Vec2(0.5f, 0.5f));
            auto* element = child->AddComponent<LayoutElement>();
            element->set_preferredWidth(tc.childSizes[i].x);
            element->set_preferredHeight(tc.childSizes[i].y);
            children.push_back(child->rectTransform());
        }
        h.Tick();  // laid out in the frame's UI step
        for (std::size_t i = 0; i < children.size(); ++i) {
            EXPECT_EQ(children[i]->WorldRect(), tc.expected[i]) << "child " << i;
        }
        // The canvas goes before the next case is built, so that a failing case cannot affect the
        // rectangles of a later one.
        DestroyImmediate(canvas->gameObject());
        h.Tick();
    }
}

// The two children to be left out stand between A and B. If either still took a place in the row,
// B would start at 100 or further instead of at 50.
TEST_F(LayoutGroupTest, InactiveAndIgnoringChildrenAreLeftOut) {
    auto* canvas = MakeCanvas("C");
    GameObject* g = MakeRect("Group", canvas->transform(), Rect(0, 0, 300, 200));
    g->AddComponent<HorizontalLayoutGroup>();
    GameObject* a = MakeRect("A", g->transform(), Rect(0, 0, 50, 50));
    GameObject* hidden = MakeRect("Hidden", g->transform(), Rect(0, 0, 50, 50));
    hidden->SetActive(false);
    GameObject* free = MakeRect("Free", g->transform(), Rect(123, 45, 50, 50));
    // An ignored child keeps the rectangle it was given, which the last check confirms.
    free->AddComponent<LayoutElement>()->set_ignoreLayout(true);
    GameObject* b = MakeRect("B", g->transform(), Rect(0, 0, 50, 50));
    h.Tick();
    EXPECT_EQ(a->rectTransform()->WorldRect().x, 0);
    EXPECT_EQ(b->rectTransform()->WorldRect().x, 50);
    EXPECT_EQ(free->rectTransform()->WorldRect(), Rect(123, 45, 50, 50));
}

TEST_F(LayoutGroupTest, ContentSizeFitterGrowsWithRowsAndNestedGroupsReportTheirSize) {
    auto* canvas = MakeCanvas("C");
    GameObject* content = MakeRect("Content", canvas->transform(), Rect(0, 0, 200, 10));
    // Anchors and pivot sit at the upper-left corner, so the fitter makes the content grow
    // downwards while its top edge stays at 960.
    content->rectTransform()->set_anchorMin(Vec2(0, 1));
    content->rectTransform()->set_anchorMax(Vec2(0, 1));
    content->rectTransform()->set_pivot(Vec2(0, 1));
    content->rectTransform()->set_anchoredPosition(Vec2(0, 0));
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->set_spacing(10);
    // Without height control the rows would keep the height of 1 they are created with, and the
    // column would not add up to 140.
    column->set_childControlHeight(true);
    content->AddComponent<ContentSizeFitter>()->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) {
        // Each row is a horizontal group of two 40-high cells: its preferred height comes from the cells.
        GameObject* row = MakeRect("Row" + std::to_string(i), content->transform(), Rect(0, 0, 200, 1));
        row->AddComponent<HorizontalLayoutGroup>();
        for (int j = 0; j < 2; ++j) {
            GameObject* cell = MakeRect("Cell", row->transform(), Rect(0, 0, 60, 40));
            cell->AddComponent<LayoutElement>()->set_preferredHeight(40);
        }
    }
    Canvas::ForceUpdateCanvases();  // positions at once, without waiting for the frame
    EXPECT_FLOAT_EQ(content->rectTransform()->rect().height, 3 * 40 + 2 * 10);
    EXPECT_EQ(content->rectTransform()->WorldRect(), Rect(0, 960 - 140, 200, 140));
    // The third row starts 2 * (40 + 10) = 100 below the top and ends at 140, so its lower edge
    // coincides with that of the content.
    Transform* lastRow = content->transform()->GetChild(2);
    EXPECT_EQ(static_cast<RectTransform*>(lastRow)->WorldRect(), Rect(0, 960 - 140, 200, 40));
}

TEST_F(LayoutGroupTest, TextPreferredSizeDrivesALayout) {
    auto* canvas = MakeCanvas("C");
    GameObject* g = MakeRect("Row", canvas->transform(), Rect(0, 0, 500, 100));
    auto* row = g->AddComponent<HorizontalLayoutGroup>();
    // The labels are created 10 wide, so the widths of 12 and 24 checked below can only come from
    // their text.
    row->set_childControlWidth(true);
    row->set_spacing(4);
    for (const char* s : {"ab", "abcd"}) {
        auto* t = MakeRect(s, g->transform(), Rect(0, 0, 10, 30))->AddComponent<Text>();
        t->set_fontSize(10);
        t->set_text(s);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(g->rectTransform());
    auto* second = static_cast<RectTransform*>(g->transform()->GetChild(1));
    // At font size 10 the two characters of the first label measure 12, and the spacing of 4 puts
    // the second label at 16.
    EXPECT_FLOAT_EQ(second->WorldRect().x, 12 + 4);
    EXPECT_FLOAT_EQ(second->WorldRect().width, 24);
}

}  // namespace
}  // namespace Tovu::Engine
