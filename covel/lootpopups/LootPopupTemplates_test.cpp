#include "covel/lootpopups/LootPopupTemplates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "covel/lootpopups/LootPopupsTestSupport.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/Destroy.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Covel {
namespace {

using Testing::PartOf;
using Testing::TextOf;

class LootPopupTemplatesTest : public Testing::LootPopupsSceneTest {};

// Walks the four paths with one set of checks, so a variant that strays from the shared structure
// fails under its own path in the trace.
TEST_F(LootPopupTemplatesTest, EachTemplateMakesItsOwnPopupClassWithTheNamedButtons) {
    struct Case {
        const char* path;
        const char* typeName;
        const char* ribbon;
        std::function<LootSummaryPopup*(Engine::GameObject&)> popupOf;
    };
    const Case cases[] = {
        {LootPopupPaths::RegularLootSummaryPopup, "Tovu.Covel.RegularLootSummaryPopup", "YOU LOOTED!",
         [](Engine::GameObject& root) { return root.GetComponent<RegularLootSummaryPopup>(); }},
        {LootPopupPaths::PerfectLootSummaryPopup, "Tovu.Covel.PerfectLootSummaryPopup", "PERFECT LOOT!",
         [](Engine::GameObject& root) { return root.GetComponent<PerfectLootSummaryPopup>(); }},
        {LootPopupPaths::SuperLootSummaryPopup, "Tovu.Covel.SuperLootSummaryPopup", "SUPER LOOT!",
         [](Engine::GameObject& root) { return root.GetComponent<SuperLootSummaryPopup>(); }},
        {LootPopupPaths::BlockLootSummaryPopup, "Tovu.Covel.BlockLootSummaryPopup", "BLOCKED!",
         [](Engine::GameObject& root) { return root.GetComponent<BlockLootSummaryPopup>(); }},
    };
    // Counts matches of every built root against every lookup, 4 x 4 = 16 tries. Each root must
    // already match its own type, so a total of 4 leaves no room for a root that also passes as
    // another variant.
    int variantsFound = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Engine::GameObject* root =
            Engine::TemplateRegistry::Shared().Instantiate(c.path, canvas->transform());
        ASSERT_NE(root, nullptr);
        h.Tick();
        LootSummaryPopup* popup = c.popupOf(*root);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(root->GetComponents<LootSummaryPopup>().size(), 1u);  // no other variant on it
        for (const Case& other : cases) {
            variantsFound += other.popupOf(*root) != nullptr ? 1 : 0;
        }
        // The expected titles are written out here, so a look registered under the wrong path is
        // noticed.
        EXPECT_EQ(TextOf(popup, "RibbonText"), c.ribbon);

        Engine::GameObject* layout = PartOf(popup, LootPopupNames::ButtonLayout);
        ASSERT_NE(layout, nullptr);
        Engine::GameObject* collect = PartOf(popup, LootPopupNames::CloseButton);
        Engine::GameObject* brag = PartOf(popup, LootPopupNames::BragButton);
        ASSERT_NE(collect, nullptr);
        ASSERT_NE(brag, nullptr);
        EXPECT_EQ(collect->transform()->parent(), layout->transform());
        EXPECT_EQ(brag->transform()->parent(), layout->transform());
        // The popup must point to the very button found by name; otherwise a scripted press and
        // the popup's own closing would concern different objects.
        EXPECT_EQ(popup->CloseButton(), collect->GetComponent<Engine::Button>());
        EXPECT_NE(brag->GetComponent<Engine::Button>(), nullptr);
        // As authored: no buttons and no badge until the popup shows them.
        EXPECT_FALSE(layout->activeSelf());
        EXPECT_FALSE(PartOf(popup, LootPopupNames::MultiplierBadge)->activeSelf());
        // The raw formats, braces included, show that no value from a text table has replaced
        // them.
        EXPECT_EQ(TextOf(popup, LootPopupNames::FromLootText), "FROM {0}");
        EXPECT_EQ(TextOf(popup, LootPopupNames::MultiplierText), "x{0}");
        // Removed before the next round, so the canvas carries one variant at a time.
        Engine::Destroy(root);
        h.Tick();
    }
    EXPECT_EQ(variantsFound, 4);
}

// The full names are compared as text because a renamed type would still compile and yet no longer
// match its entry in the popup table.
TEST_F(LootPopupTemplatesTest, ThePopupServiceOpensEachVariantByItsTypeName) {
    EXPECT_EQ(UI::PopupType::Of<RegularLootSummaryPopup>().fullName, "Tovu.Covel.RegularLootSummaryPopup");
    EXPECT_EQ(UI::PopupType::Of<PerfectLootSummaryPopup>().fullName, "Tovu.Covel.PerfectLootSummaryPopup");
    EXPECT_EQ(UI::PopupType::Of<SuperLootSummaryPopup>().fullName, "Tovu.Covel.SuperLootSummaryPopup");
    EXPECT_EQ(UI::PopupType::Of<BlockLootSummaryPopup>().fullName, "Tovu.Covel.BlockLootSummaryPopup");

    // The same data, super loot and blocked at once, goes to all four: the type asked for decides
    // which popup opens, not the flags.
    const LootPopupData data("superLoot", 10, 10, 1, false, "Ada", true, true);
    auto regular = Show<RegularLootSummaryPopup>(data);
    auto perfect = Show<PerfectLootSummaryPopup>(data);
    auto super = Show<SuperLootSummaryPopup>(data);
    auto block = Show<BlockLootSummaryPopup>(data);
    h.Tick();
    EXPECT_NE(Popup<RegularLootSummaryPopup>(), nullptr);
    EXPECT_NE(Popup<PerfectLootSummaryPopup>(), nullptr);
    EXPECT_NE(Popup<SuperLootSummaryPopup>(), nullptr);
    EXPECT_NE(Popup<BlockLootSummaryPopup>(), nullptr);
    // Still pending means that no popup has finished yet, so all four are open together.
    EXPECT_TRUE(regular.IsPending() && perfect.IsPending() && super.IsPending() && block.IsPending());
    EXPECT_TRUE(failures.empty());
}

// The paths are literals instead of the builder's own constants, so swapped constants make the
// test fail.
TEST_F(LootPopupTemplatesTest, EachVariantShowsItsOwnPicture) {
    struct Case {
        const char* path;
        const char* picture;
    };
    const Case cases[] = {
        {LootPopupPaths::RegularLootSummaryPopup, "Art/Loot/RegularLoot"},
        {LootPopupPaths::PerfectLootSummaryPopup, "Art/Loot/PerfectLoot"},
        {LootPopupPaths::SuperLootSummaryPopup, "Art/Loot/SuperLoot"},
        {LootPopupPaths::BlockLootSummaryPopup, "Art/Loot/BlockedLoot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Registered before the build, since the builder looks its art up just once, while it
        // runs.
        auto art = Engine::Sprite::Placeholder(c.picture, Engine::Vec2(8, 8));
        Engine::AssetDatabase::Shared().Register(c.picture, art);
        Engine::GameObject* root =
            Engine::TemplateRegistry::Shared().Instantiate(c.path, canvas->transform());
        ASSERT_NE(root, nullptr);
        Engine::GameObject* picture = PartOf(root->GetComponent<LootSummaryPopup>(), "Picture");
        ASSERT_NE(picture, nullptr);
        // Compares the pointer: a registered sprite is used as it is, while a wrapped texture
        // would be a new object.
        EXPECT_EQ(picture->GetComponent<Engine::Image>()->sprite(), art);
        Engine::Destroy(root);
        h.Tick();
    }
}

}  // namespace
}  // namespace Tovu::Covel
