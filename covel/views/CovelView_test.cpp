/*
 * Checks the covel view from three sides: the object tree made from a pack's template, the picture
 * it draws, and the layouts of five covels. The fixture's tests work on a view made from the "c1"
 * pack, feed it building data and look at what its lookups return. The layout test makes no view;
 * it reads the template JSON of each covel and works on the numbers alone.
 */
#include "covel/views/CovelView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "covel/views/BuildItemAnimationController.h"
#include "covel/views/BuildItemView.h"
#include "covel/views/CovelViewTemplate.h"
#include "covel/views/CovelViewsTestSupport.h"
#include "engine/render/OffscreenRenderer.h"

namespace Tovu::Covel {
namespace {

using Testing::CovelViewsTest;
namespace fs = std::filesystem;

// The building types every pack has to offer, one slot each. Their number is also the expected
// count of slots and views, so a new type has to be added to all five packs.
const std::vector<std::string> kTypes = {"farm", "house", "ship", "statue", "tower"};

class CovelViewTest : public CovelViewsTest {
protected:
    // The packs come first, because the view's template and background are taken from them. If the
    // fatal check fails, gtest skips the test's body, so the tests can use `view` without testing
    // it again.
    void SetUp() override {
        UsePacks("c1");
        view = MakeView();
        ASSERT_NE(view, nullptr);
    }
    CovelView* view = nullptr;
};

TEST_F(CovelViewTest, ThePackTemplateBuildsFiveTaggedBuildingsOverTheBackground) {
    EXPECT_EQ(view->gameObject()->name(), CovelView::FileName);
    EXPECT_EQ(view->transform()->parent(), canvas->transform());
    Engine::Image* bg = view->BG();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->gameObject()->name(), "BG");
    ASSERT_NE(bg->sprite(), nullptr) << "the background comes from the pack";
    EXPECT_EQ(bg->sprite()->texture()->name(), "background");

    const std::vector<BuildItemView*> items = view->Items();
    ASSERT_EQ(items.size(), kTypes.size());
    std::set<std::string> tags;
    // Collects the tags in a set, so the slots may come in any order; together with the count of
    // views this also shows that no type occurs twice.
    for (BuildItemView* item : items) {
        Engine::GameObject* slot = item->transform()->parent()->gameObject();
        tags.insert(slot->tag());
        EXPECT_EQ(item->gameObject()->name(), "Building_" + slot->tag());
        EXPECT_NE(item->GetComponent<BuildItemAnimationController>(), nullptr);
        EXPECT_EQ(item->GetComponent<BuildItemAnimationController>()->view.Get(), item);
        EXPECT_TRUE(item->icon && item->animationRoot && item->upgradeButtonContainer &&
                    item->buildMenuHolder && item->damageGround && item->damageDirt && item->AttackerHolder);
        EXPECT_FALSE(item->icon->gameObject()->activeSelf()) << "nothing shows before the data";
    }
    EXPECT_EQ(tags, std::set<std::string>(kTypes.begin(), kTypes.end()));
    EXPECT_EQ(view->Containers().size(), kTypes.size());
}

TEST_F(CovelViewTest, ItemFindsByDataAndGetByTagBySlot) {
    for (const std::string& type : kTypes) {
        // Before any data only the slot's tag can identify a building.
        EXPECT_EQ(view->Item(type), nullptr) << "no data yet: " << type;
        ASSERT_NE(view->GetByTag(type), nullptr) << type;
        EXPECT_EQ(view->GetByTag(type)->gameObject()->name(), "Building_" + type);
    }
    EXPECT_EQ(view->GetByTag("castle"), nullptr);

    // "castle" has no slot in the pack and must vanish without harm. The ship is damaged, yet its
    // smoke has to stay off because the call says so.
    view->SetData({Building("house", 2), Building("castle", 1), Building("ship", 0, true)}, false);
    h.RunFrames(2);
    ASSERT_NE(view->Item("house"), nullptr);
    // Both lookups giving the same view shows that the data landed in the slot of its own type.
    EXPECT_EQ(view->Item("house"), view->GetByTag("house"));
    EXPECT_EQ(view->Item("house")->Data.progress, 2);
    EXPECT_EQ(view->Item("castle"), nullptr) << "a building without a slot is skipped";
    ASSERT_NE(view->Item("ship"), nullptr);
    EXPECT_FALSE(view->Item("ship")->showSmoke);
    EXPECT_EQ(view->Item("farm"), nullptr);

    // Works only because the house got data above: SetItemData searches by the type in the data,
    // not by the tag.
    view->SetItemData(Building("house", 3, true));
    h.RunFrames(2);
    EXPECT_EQ(view->Item("house")->Data.progress, 3);
    EXPECT_TRUE(view->Item("house")->showSmoke) << "a single building is shown with its smoke";
    EXPECT_NE(view->Item("house")->smoke(), nullptr);
}

TEST_F(CovelViewTest, ItemsIncludeInactiveBuildingsInHierarchyOrder) {
    // Were inactive views left out, four would come back instead of five.
    view->GetByTag("ship")->gameObject()->SetActive(false);
    const std::vector<BuildItemView*> items = view->Items();
    ASSERT_EQ(items.size(), kTypes.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->transform()->parent(), view->Containers()[i].Get());
    }
}

// Drawn at 540 x 960, the covel is its pack's background with its buildings standing on it, and a damaged
// one wears its dirt. TOVU_SNAPSHOT_DIR, when set, keeps the picture for a look.
TEST_F(CovelViewTest, TheCovelDrawsFromItsPack) {
    view->SetData({Building("tower", 4), Building("statue", 2), Building("house", 3, true),
                   Building("farm", 1), Building("ship", 0)},
                  true);
    // Gives the pack's pictures time to arrive before the frame is drawn.
    h.RunFor(1);
    // The size of the design, so one design unit is one pixel and the points below can be read
    // straight off the layout.
    Engine::OffscreenRenderer offscreen(540, 960);
    offscreen.RenderFrame();
    if (const char* dir = std::getenv("TOVU_SNAPSHOT_DIR")) {
        offscreen.SavePng((fs::path(dir) / "covel_view_c1.png").string());
    }
    // Design pixels (y downwards) to the picture's (y upwards).
    auto at = [&](float x, float y) {
        // Turns the row over: design y 130 is read from row 960 - 130 = 830. As rows run from 0 to
        // 959, y has to be above 0.
        return offscreen.GetPixel(static_cast<int>(x), static_cast<int>(960 - y));
    };
    const Engine::Color sky = at(20, 130);
    EXPECT_GT(sky.b, sky.r) << "the pack's sky, not the colour shown while it loads";
    // A copy of the waiting colour in CovelViewTemplate.cpp, which is local to that file; the two
    // have to be changed together.
    const Engine::Color wait(0.62f, 0.84f, 0.97f, 1);
    // A difference in red or green alone is enough to pass; blue is not compared.
    EXPECT_FALSE(std::abs(sky.r - wait.r) < 0.01f && std::abs(sky.g - wait.g) < 0.01f);
    // The finished tower stands on its spot: its picture differs from the bare ground beside it.
    const Engine::Color tower = at(135, 428);
    const Engine::Color ground = at(270, 440);
    // Adds up the differences of the three channels, so a clear change in one or a slight one in
    // all will do.
    EXPECT_GT(std::abs(tower.r - ground.r) + std::abs(tower.g - ground.g) + std::abs(tower.b - ground.b),
              0.1f);
}

// Every covel's template places its buildings readably on the 540 x 960 screen: each picture, its build menu
// card and its upgrade button inside the screen, clear of the top bar and the bottom controls, and no two
// pictures overlapping.
TEST(CovelViewLayout, EveryCovelPlacesItsBuildingsClearOfTheBarsAndEachOther) {
    Engine::EngineHarness h;
    RegisterCovelViewAssetTypes();
    struct Box {
        float left, top, right, bottom;  // design pixels, y downwards
    };
    // A centre of (150, 480) and a size of 128 x 128 give left 86, top 416, right 214 and bottom
    // 544.
    auto box = [](Engine::Vec2 centre, Engine::Vec2 size) {
        return Box{centre.x - size.x / 2, centre.y - size.y / 2, centre.x + size.x / 2,
                   centre.y + size.y / 2};
    };
    auto inside = [](const Box& b) {
        // Keeps the top 110 pixels free for the bar and the bottom 960 - 810 = 150 for the
        // controls. Touching a limit still counts as inside.
        return b.left >= 0 && b.right <= 540 && b.top >= 110 && b.bottom <= 810;
    };
    for (const char* covel : {"c1", "c2", "c3", "c4", "c5"}) {
        SCOPED_TRACE(covel);
        const std::string text = Testing::ReadFile(fs::path(TOVU_RESOURCES_DIR) / "bundles" / covel /
                                                   "buildings" / "CovelView.json");
        // `made` owns the template and `layout` only points into it, so `made` has to live until
        // the checks are done.
        auto made = Engine::AssetTypeRegistry::Shared().Create(CovelViewTemplate::kTypeName,
                                                               Engine::ParseJsonText(text));
        auto* layout = dynamic_cast<CovelViewTemplate*>(made.get());
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->background, "background");
        ASSERT_EQ(layout->buildings.size(), kTypes.size());
        std::vector<Box> pictures;
        for (const CovelViewSlot& slot : layout->buildings) {
            SCOPED_TRACE(slot.tag);
            const Box picture = box(slot.position, slot.size);
            // The anchors are offsets from the picture's centre, y upwards.
            auto at = [&](Engine::Vec2 offset) { return slot.position + Engine::Vec2(offset.x, -offset.y); };
            EXPECT_TRUE(inside(picture));
            // The offset's y is turned over on the way: with the picture at (150, 480) and a menu
            // offset of (0, 160), the card's centre is (150, 320), and its box runs from 65 to 235
            // across and from 225 to 415 down.
            EXPECT_TRUE(inside(box(at(slot.buildMenu), Engine::Vec2(170, 190))));
            EXPECT_TRUE(inside(box(at(slot.upgradeButton), Engine::Vec2(80, 80))));
            // Two boxes are apart if one ends before the other begins in either direction; shared
            // edges are allowed. Comparing with the earlier pictures only still covers each pair
            // once. Menus and buttons are not compared, so those may overlap other buildings.
            for (const Box& other : pictures) {
                EXPECT_TRUE(picture.right <= other.left || other.right <= picture.left ||
                            picture.bottom <= other.top || other.bottom <= picture.top);
            }
            pictures.push_back(picture);
        }
    }
}

}  // namespace
}  // namespace Tovu::Covel
