/*
 * Builds small screens through UiFactory and checks them from the outside: which object a raycast
 * finds, whether a tap reaches the click handler, what the draw list holds and how a nested canvas
 * is placed. The fixture supplies the engine harness and the pointer helpers. Its screen of 540 x
 * 960 pixels equals the canvas space, so screen points can be read as canvas points.
 */
#include "engine/ui/UiFactory.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::Engine {
namespace {

class UiFactoryTest : public UiTesting::UiTest {};

TEST_F(UiFactoryTest, SceneBuilderMakesAWorkingScreen) {
    int clicks = 0;
    h.scenes().registry().Register("Menu", [&clicks](Scene&) {
        Canvas* canvas = UiFactory::CreateCanvas("MenuCanvas", "Default", 10);
        Image* panel = UiFactory::CreateImage("Panel", canvas->transform(), {400, 300}, Color(0, 0, 0, 0.5f));
        UiFactory::CreateText("Title", panel->transform(), "<b>Menu</b>", 40, {380, 60});
        Button* ok = UiFactory::CreateButton("Ok", panel->transform(), {160, 60}, "OK");
        ok->onClick.Add([&clicks] { ++clicks; });
    });
    h.scenes().LoadScene("Menu");
    h.Tick();
    h.Tick();

    // The button sits at the centre of the screen (270, 480); its label does not block it.
    GameObject* hit = EventSystem::current()->Raycast({270, 480});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "Ok");
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);

    std::vector<UiDrawItem::Kind> kinds;
    for (const auto& item : UiDrawList::Build()) {
        kinds.push_back(item.kind);
    }
    // Panel, title, button image, label: a parent draws before its children and siblings follow
    // creation order, hence image, text, image, text.
    EXPECT_EQ(kinds, (std::vector<UiDrawItem::Kind>{UiDrawItem::Kind::Image, UiDrawItem::Kind::TextRun,
                                                    UiDrawItem::Kind::Image, UiDrawItem::Kind::TextRun}));
}

TEST_F(UiFactoryTest, NestedCanvasFillsItsParent) {
    Canvas* root = UiFactory::CreateCanvas("Root");
    Image* item = UiFactory::CreateImage("Item", root->transform(), {100, 50});
    Canvas* raised = UiFactory::CreateCanvas("Raised", "Default", 5, item->transform(), true);
    EXPECT_EQ(raised->rectTransform()->WorldRect(), item->rectTransform()->WorldRect());
    EXPECT_TRUE(raised->overrideSorting());
    EXPECT_FALSE(raised->isRootCanvas());
    // With the override on, the nested canvas answers for its own sorting although it is not a
    // root.
    EXPECT_EQ(&raised->sortingCanvas(), raised);
}

}  // namespace
}  // namespace Tovu::Engine
