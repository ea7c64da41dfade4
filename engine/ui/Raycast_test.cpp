/*
 * Checks which object the event system finds under a point. Each table case builds a few canvases
 * and boxes in a scene of its own, lets one frame run and compares the name of the topmost hit
 * with the expected one. The cases cover drawing order, sorting layers, nested canvases, canvas
 * groups, masks, and inactive or disabled parts. Separate tests cover the full hit list, the
 * scaling of pointer pixels and the warning for an unknown layer. Sorting layers are shared static
 * state, so they are reset before each case is built.
 */
#include <functional>

#include "engine/device/Screen.h"
#include "engine/scene/Destroy.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::Engine {
namespace {

using UiTesting::UiTest;

// Spans 50 to 150 on both axes, so the point (100, 100) used by many cases is its centre.
const Rect kBox(50, 50, 100, 100);

struct RaycastCase {
    const char* name;
    // Builds the objects of the case. It receives the running fixture because the table is made
    // outside any test body.
    std::function<void(UiTest&)> build;
    Vec2 point;
    const char* expected;  // "" for no hit
};

// The using declarations make the fixture's helpers public, since the lambdas in the table are not
// members and could not call protected ones. Their casts to RaycastTest hold because the test
// passes itself to build.
class RaycastTest : public UiTest {
public:
    using UiTest::MakeBox;
    using UiTest::MakeCanvas;
    using UiTest::MakeRect;
};

std::vector<RaycastCase> Cases() {
    // Boxes share one rectangle unless a case gives another, so overlapping boxes differ only in
    // what the case is about.
    auto box = [](const char* name, Transform* parent, Rect r = kBox) {
        return RaycastTest::MakeBox(name, parent, r);
    };
    return {
        {"later sibling is on top",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("first", c->transform());
             box("second", c->transform());
         },
         {100, 100},
         "second"},
        {"child draws over its parent",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             auto* parent = box("parent", c->transform());
             // The child spans 60 to 80, so the point (70, 70) lies in both boxes and the drawing
             // order has to decide.
             box("child", parent->transform(), Rect(60, 60, 20, 20));
         },
         {70, 70},
         "child"},
        {"higher sorting order wins over later hierarchy",
         [box](UiTest& t) {
             // The higher canvas is created first, so hierarchy order alone would pick the other
             // one.
             auto* top = static_cast<RaycastTest&>(t).MakeCanvas("Top", "Default", 5);
             box("top", top->transform());
             auto* low = static_cast<RaycastTest&>(t).MakeCanvas("Low", "Default", 0);
             box("low", low->transform());
         },
         {100, 100},
         "top"},
        {"equal sorting: the later canvas in the hierarchy is on top",
         [box](UiTest& t) {
             // Both canvases have order 3, which leaves their place in the hierarchy to break the
             // tie.
             auto* a = static_cast<RaycastTest&>(t).MakeCanvas("A", "Default", 3);
             box("a", a->transform());
             auto* b = static_cast<RaycastTest&>(t).MakeCanvas("B", "Default", 3);
             box("b", b->transform());
         },
         {100, 100},
         "b"},
        {"sorting layer wins over sorting order",
         [box](UiTest& t) {
             // Layers are listed from bottom to top. The layer is compared before the order, so
             // -10 in Effects still beats 100 in Default.
             SortingLayer::SetLayers({"Background", "Default", "Effects"});
             auto* fx = static_cast<RaycastTest&>(t).MakeCanvas("Fx", "Effects", -10);
             box("fx", fx->transform());
             auto* def = static_cast<RaycastTest&>(t).MakeCanvas("Def", "Default", 100);
             box("def", def->transform());
         },
         {100, 100},
         "fx"},
        {"a layer listed before Default sorts below it",
         [box](UiTest& t) {
             // Default is not necessarily the lowest layer: here even order 100 in Background
             // stays below order 0 in Default.
             SortingLayer::SetLayers({"Background", "Default"});
             auto* def = static_cast<RaycastTest&>(t).MakeCanvas("Def", "Default", 0);
             box("def", def->transform());
             auto* bg = static_cast<RaycastTest&>(t).MakeCanvas("Bg", "Background", 100);
             box("bg", bg->transform());
         },
         {100, 100},
         "def"},
        {"an unknown layer sorts as Default",
         [box](UiTest& t) {
             SortingLayer::SetLayers({"Default", "Effects"});
             // Sharing Default's place, this canvas wins by order 1 against 0, although the other
             // one comes later in the hierarchy.
             auto* x = static_cast<RaycastTest&>(t).MakeCanvas("X", "NoSuchLayer", 1);
             box("x", x->transform());
             auto* d = static_cast<RaycastTest&>(t).MakeCanvas("D", "Default", 0);
             box("d", d->transform());
         },
         {100, 100},
         "x"},
        {"nested canvas with override sorting rises above later siblings",
         [box](UiTest& t) {
             auto* root = static_cast<RaycastTest&>(t).MakeCanvas("Root");
             GameObject* item = RaycastTest::MakeRect("Item", root->transform(), kBox);
             auto* nested = item->AddComponent<Canvas>();
             // With the override on, the nested canvas is sorted by its own order of 10. Otherwise
             // the later sibling "cover" would be on top.
             nested->set_overrideSorting(true);
             nested->set_sortingOrder(10);
             // Needed for a hit at all, because the root's raycaster does not answer for the
             // graphics of a nested canvas.
             item->AddComponent<GraphicRaycaster>();
             box("raised", item->transform());
             box("cover", root->transform());
         },
         {100, 100},
         "raised"},
        {"nested canvas without override sorting draws in hierarchy order",
         [box](UiTest& t) {
             auto* root = static_cast<RaycastTest&>(t).MakeCanvas("Root");
             GameObject* item = RaycastTest::MakeRect("Item", root->transform(), kBox);
             auto* nested = item->AddComponent<Canvas>();
             // The order has no effect while override sorting is off, so "cover" wins as the later
             // sibling.
             nested->set_sortingOrder(10);
             item->AddComponent<GraphicRaycaster>();
             box("raised", item->transform());
             box("cover", root->transform());
         },
         {100, 100},
         "cover"},
        {"nested override canvas below its root's order goes under it",
         [box](UiTest& t) {
             auto* root = static_cast<RaycastTest&>(t).MakeCanvas("Root", "Default", 5);
             box("cover", root->transform());
             GameObject* item = RaycastTest::MakeRect("Item", root->transform(), kBox);
             auto* nested = item->AddComponent<Canvas>();
             nested->set_overrideSorting(true);
             // Order 0 is below the root's 5, so the box sinks under "cover" although its object
             // comes later in the hierarchy.
             nested->set_sortingOrder(0);
             item->AddComponent<GraphicRaycaster>();
             box("sunk", item->transform());
         },
         {100, 100},
         "cover"},
        {"graphics of a nested canvas without its own raycaster are not hit",
         [box](UiTest& t) {
             auto* root = static_cast<RaycastTest&>(t).MakeCanvas("Root");
             box("under", root->transform());
             GameObject* item = RaycastTest::MakeRect("Item", root->transform(), kBox);
             // The nested canvas gets no raycaster here, so its box is passed over and the pointer
             // reaches the root's own box below.
             item->AddComponent<Canvas>();
             box("noRaycaster", item->transform());
         },
         {100, 100},
         "under"},
        {"a canvas without raycaster neither takes nor blocks the pointer",
         [box](UiTest& t) {
             auto* under = static_cast<RaycastTest&>(t).MakeCanvas("Under");
             box("under", under->transform());
             // Put together by hand because canvases from MakeCanvas can be hit, while this one
             // must have no raycaster. Its order of 10 places it above the other canvas, so a hit
             // on "under" shows that it does not block either.
             GameObject* o = GameObject::CreateUI("Ghost");
             o->AddComponent<Canvas>()->set_sortingOrder(10);
             box("ghost", o->transform());
         },
         {100, 100},
         "under"},
        {"canvas group that does not block lets the pointer through",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("under", c->transform());
             auto* over = box("over", c->transform());
             // The group sits on the box itself, and the box stays visible and enabled while the
             // pointer passes through.
             over->gameObject()->AddComponent<CanvasGroup>()->set_blocksRaycasts(false);
         },
         {100, 100},
         "under"},
        {"a parent's non-blocking group applies to its children",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("under", c->transform());
             GameObject* panel = RaycastTest::MakeRect("Panel", c->transform(), Rect(0, 0, 300, 300));
             // The panel has no graphic of its own. Its group still decides for the box below it.
             panel->AddComponent<CanvasGroup>()->set_blocksRaycasts(false);
             box("child", panel->transform());
         },
         {100, 100},
         "under"},
        {"a group that ignores its parents blocks again",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("under", c->transform());
             GameObject* panel = RaycastTest::MakeRect("Panel", c->transform(), Rect(0, 0, 300, 300));
             panel->AddComponent<CanvasGroup>()->set_blocksRaycasts(false);
             auto* child = box("child", panel->transform());
             // Ignoring the parent groups leaves only the child's own group to count, and that one
             // blocks unless told otherwise.
             child->gameObject()->AddComponent<CanvasGroup>()->set_ignoreParentGroups(true);
         },
         {100, 100},
         "child"},
        {"a group that is not interactable still blocks",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("under", c->transform());
             auto* over = box("over", c->transform());
             // Being interactable and blocking raycasts are separate settings, so turning off the
             // first must not let the pointer through.
             over->gameObject()->AddComponent<CanvasGroup>()->set_interactable(false);
         },
         {100, 100},
         "over"},
        {"raycast target off lets the pointer through",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("under", c->transform());
             // The flag affects this graphic only, so the box behind it takes the hit.
             box("over", c->transform())->set_raycastTarget(false);
         },
         {100, 100},
         "under"},
        {"a fully transparent graphic still takes the pointer",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("under", c->transform());
             // Alpha plays no part in hit testing, which allows an invisible graphic to shield
             // what lies behind it.
             box("blocker", c->transform())->set_color(Color(0, 0, 0, 0));
         },
         {100, 100},
         "blocker"},
        {"outside a RectMask2D the clipped graphic is not hit",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("under", c->transform());
             // The mask ends at 80, so the point (100, 100) is inside the box but outside the part
             // the mask lets through.
             GameObject* mask = RaycastTest::MakeRect("Mask", c->transform(), Rect(0, 0, 80, 80));
             mask->AddComponent<RectMask2D>();
             box("clipped", mask->transform());
         },
         {100, 100},
         "under"},
        {"inside a RectMask2D the clipped graphic is hit",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("under", c->transform());
             // The same setup as the case before, with the point moved to (60, 60), where the mask
             // and the box overlap.
             GameObject* mask = RaycastTest::MakeRect("Mask", c->transform(), Rect(0, 0, 80, 80));
             mask->AddComponent<RectMask2D>();
             box("clipped", mask->transform());
         },
         {60, 60},
         "clipped"},
        {"nested masks clip to their intersection",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("under", c->transform());
             GameObject* outer = RaycastTest::MakeRect("Outer", c->transform(), Rect(0, 0, 120, 120));
             outer->AddComponent<RectMask2D>();
             // The outer mask spans 0 to 120 and the inner one 90 to 190, so only 90 to 120
             // remains. The point (130, 130) is inside the inner mask and the box, so only the
             // outer mask can rule it out.
             GameObject* inner = RaycastTest::MakeRect("Inner", outer->transform(), Rect(90, 90, 100, 100));
             inner->AddComponent<RectMask2D>();
             box("clipped", inner->transform());
         },
         {130, 130},
         "under"},
        {"an inactive object is skipped",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("under", c->transform());
             box("hidden", c->transform())->gameObject()->SetActive(false);
         },
         {100, 100},
         "under"},
        {"children of an inactive object are skipped",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("under", c->transform());
             GameObject* panel = RaycastTest::MakeRect("Panel", c->transform(), Rect(0, 0, 300, 300));
             box("child", panel->transform());
             // The child's own active flag stays on, so this checks that the state of its parents
             // counts too.
             panel->SetActive(false);
         },
         {100, 100},
         "under"},
        {"a disabled graphic is skipped",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("under", c->transform());
             // Only the graphic component is switched off here, while its object stays active.
             box("off", c->transform())->set_enabled(false);
         },
         {100, 100},
         "under"},
        {"a disabled canvas draws nothing and takes nothing",
         [box](UiTest& t) {
             auto* under = static_cast<RaycastTest&>(t).MakeCanvas("Under");
             box("under", under->transform());
             auto* off = static_cast<RaycastTest&>(t).MakeCanvas("Off", "Default", 9);
             box("off", off->transform());
             // With order 9 this canvas would be on top if it were enabled.
             off->set_enabled(false);
         },
         {100, 100},
         "under"},
        {"nothing under the point",
         [box](UiTest& t) {
             auto* c = static_cast<RaycastTest&>(t).MakeCanvas("C");
             box("box", c->transform());
         },
         {400, 400},
         ""},
    };
}

TEST_F(RaycastTest, PicksTheTopmostTarget) {
    for (const auto& tc : Cases()) {
        SCOPED_TRACE(tc.name);
        // The new scene becomes the active one before building, so that its root objects can be
        // found and destroyed after the case.
        Scene& scene = h.scenes().CreateScene(std::string("Case ") + tc.name);
        h.scenes().SetActiveScene(scene);
        // Undoes layers set by an earlier case. It has to come before build, which may set its own
        // list.
        SortingLayer::Reset();
        tc.build(*this);
        // A frame runs between building and asking, so the raycast sees the canvases as the UI
        // step leaves them.
        h.Tick();
        GameObject* hit = EventSystem::current()->Raycast(tc.point);
        EXPECT_EQ(hit ? hit->name() : std::string(), tc.expected);
        // Clear the case away before the next one.
        for (GameObject* root : scene.GetRootGameObjects()) {
            DestroyImmediate(root);
        }
        h.Tick();
    }
}

// Hits are listed in full and not cut off at the first one. Within a canvas the later sibling
// comes first, and the canvas with order -1 follows after everything in the one above it.
TEST_F(RaycastTest, RaycastAllListsHitsTopmostFirst) {
    auto* c = MakeCanvas("C");
    MakeBox("a", c->transform(), kBox);
    MakeBox("b", c->transform(), kBox);
    auto* low = MakeCanvas("Low", "Default", -1);
    MakeBox("low", low->transform(), kBox);
    h.Tick();
    std::vector<std::string> names;
    for (const auto& hit : EventSystem::current()->RaycastAll({100, 100})) {
        names.push_back(hit.gameObject->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "low"}));
}

TEST_F(RaycastTest, PointerPixelsAreScaledToTheLogicalScreen) {
    // The scale is 2, so the box at 50 to 150 covers pixels 100 to 300. Without scaling both
    // checks would turn out the other way: 250 would miss the box and 80 would hit it.
    Screen::SetSize(1080, 1920);  // twice the logical 540 x 960
    auto* c = MakeCanvas("C");
    MakeBox("box", c->transform(), Rect(50, 50, 100, 100));
    h.Tick();
    GameObject* hit = EventSystem::current()->Raycast({250, 250});  // 125 canvas units
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "box");
    EXPECT_EQ(EventSystem::current()->Raycast({80, 80}), nullptr);  // 40 canvas units: outside
}

TEST_F(RaycastTest, UnknownLayerWarnsOnce) {
    auto* c = MakeCanvas("C", "Missing");
    MakeBox("box", c->transform(), kBox);
    // Several frames and two raycasts each give the layer lookup a chance to warn again.
    h.RunFrames(3);
    EventSystem::current()->Raycast({100, 100});
    EventSystem::current()->Raycast({100, 100});
    int warnings = 0;
    // Only warnings that name the layer are counted, so unrelated ones do not disturb the result.
    for (const auto& w : h.log.Texts(LogType::Warning)) {
        warnings += w.find("Missing") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace Tovu::Engine
