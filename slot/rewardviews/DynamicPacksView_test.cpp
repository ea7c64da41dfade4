/*
 * Tests the multi-pack view made from its registered template: which slot set it picks, the order
 * in which packs fill it, what it logs, and how the layout moves it. The fixture reduces the view
 * to three lists of pack types, one per slot set, so a test can compare all slots in one go. A
 * single view is reused within a test, which also checks that each Set removes what the one before
 * it showed.
 */
#include "slot/rewardviews/DynamicPacksView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/TemplateRegistry.h"
#include "slot/rewardviews/PackRewardView.h"
#include "slot/rewardviews/RewardViewsTestSupport.h"

namespace Tovu::UI {
namespace {

using Engine::Ref;
using Testing::Item;
using Testing::Pack;

class DynamicPacksViewTest : public Testing::RewardViewsTest {
protected:
    DynamicPacksViewTest() {
        Engine::SceneManager::BuildScope build;
        packs = Engine::TemplateRegistry::Shared()
                    .Instantiate(RewardViewPaths::MultiPack, canvas->transform())
                    ->GetComponent<DynamicPacksView>();
    }

    // The pack type shown in each active slot of the set, in slot order ("" for an active empty slot).
    static std::vector<std::string> Shown(const std::vector<Ref<Engine::Transform>>& slots) {
        std::vector<std::string> shown;
        for (const auto& slot : slots) {
            // Inactive slots are left out, so an unused set reads as an empty list, while an
            // active slot without a pack gives "".
            if (!slot->gameObject()->activeSelf()) {
                continue;
            }
            std::string packType;
            for (int i = 0; i < slot->childCount(); ++i) {
                Engine::GameObject* child = slot->GetChild(i)->gameObject();
                // Children discarded by an earlier Set stay in the slot until the end of the
                // frame, and no tick runs between the calls, so they have to be passed over here.
                if (child->IsBeingDestroyed()) {
                    continue;
                }
                const auto* item = dynamic_cast<const Collectibles::PackRewardItem*>(
                    child->GetComponent<PackRewardView>()->Data().get());
                packType = item != nullptr ? item->packType : "?";
            }
            shown.push_back(packType);
        }
        return shown;
    }
    using Sets = std::vector<std::vector<std::string>>;
    Sets AllSets() const {
        return {Shown(packs->onePackView), Shown(packs->twoPackView), Shown(packs->threePackView)};
    }

    DynamicPacksView* packs = nullptr;
};

TEST_F(DynamicPacksViewTest, EachUnitOfEveryItemTakesTheNextSlotOfTheSetOfTheTotal) {
    struct Case {
        const char* name;
        Rewards::RewardItemList items;
        Sets expected;
    };
    const std::vector<Case> cases = {
        {"one", {Pack("large", 1)}, {{"large"}, {}, {}}},
        {"two of one kind", {Pack("medium", 2)}, {{}, {"medium", "medium"}, {}}},
        {"three in item order", {Pack("small", 1), Pack("large", 2)}, {{}, {}, {"small", "large", "large"}}},
    };
    for (const Case& c : cases) {
        packs->Set(c.items);
        EXPECT_EQ(packs->RewardType(), "cardPack") << c.name;
        EXPECT_EQ(AllSets(), c.expected) << c.name << ": what an earlier set showed is cleaned away";
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(DynamicPacksViewTest, TotalsOutsideOneToThreeAreLoggedAndLeaveTheViewEmpty) {
    // The totals are 4, 0 and 0: one above the range, one from an item with quantity 0 and one
    // from an empty list.
    for (const Rewards::RewardItemList& items :
         {Rewards::RewardItemList{Pack("small", 2), Pack("medium", 2)},
          Rewards::RewardItemList{Pack("small", 0)}, Rewards::RewardItemList{}}) {
        // Gives the view something to show first; otherwise an empty result would not prove that
        // the failed Set cleaned it.
        packs->Set({Pack("large", 1)});
        // Drops the messages of the previous round, which logged the same text and would satisfy
        // the check below.
        capture.Clear();
        packs->Set(items);
        EXPECT_TRUE(Logged(Engine::LogType::Error, DynamicPacksView::kTooManyPacks)) << items.size();
        EXPECT_EQ(AllSets(), (Sets{{}, {}, {}})) << items.size();
    }
}

// A slot set with fewer slots than packs keeps the packs it could place; other pack kinds are left out.
TEST_F(DynamicPacksViewTest, TooFewSlotsAndUnknownPackTypesAreLogged) {
    // Leaves two slots in the set for a total of three.
    packs->threePackView.pop_back();
    packs->Set({Pack("small", 1), Pack("large", 2)});
    EXPECT_TRUE(Logged(Engine::LogType::Error, DynamicPacksView::kOutOfSlots));
    // The third unit, the second large pack, finds no slot; the two placed before it stay.
    EXPECT_EQ(Shown(packs->threePackView), (std::vector<std::string>{"small", "large"}));

    // The total of 2 still picks twoPackView although "giant" has no view. Medium moves up into
    // the first slot, and the second stays inactive and so is not listed.
    packs->Set({Pack("giant", 1), Pack("medium", 1)});
    EXPECT_TRUE(Logged(Engine::LogType::Warning, "A card pack without a view is left out"));
    EXPECT_EQ(Shown(packs->twoPackView), (std::vector<std::string>{"medium"}));
    EXPECT_TRUE(failures.empty());
}

TEST_F(DynamicPacksViewTest, TheLayoutMovesTheSlotsHolderUpOrDown) {
    packs->yOffsetHorizontal = 65;
    packs->yOffsetVertical = -10;
    // An x that differs from the y values and from zero shows whether the layout change keeps it.
    packs->root->set_anchoredPosition(Engine::Vec2(7, 3));
    struct Case {
        RewardLayoutType layout;
        float y;
    };
    // None comes after Vertical on purpose: it must leave the height at -10, not reset it to the
    // starting 3.
    for (const Case& c : {Case{RewardLayoutType::Vertical, -10}, Case{RewardLayoutType::None, -10},
                          Case{RewardLayoutType::Horizontal, 65}}) {
        packs->layoutType = c.layout;
        packs->OnLayoutTypeChange();
        EXPECT_FLOAT_EQ(packs->root->anchoredPosition().y, c.y) << static_cast<int>(c.layout);
        EXPECT_FLOAT_EQ(packs->root->anchoredPosition().x, 7);
    }
}

TEST_F(DynamicPacksViewTest, DebugSetShowsTheCardPacksOfItsTestRewards) {
    packs->debugRewards = std::make_shared<DebugRewardsData>();
    // Gold is no card pack and must be filtered out. Counted in, it would raise the total from 2
    // to 6 and nothing would be shown.
    packs->debugRewards->list = {Item("gold", 4), Pack("medium", 1), Pack("small", 1)};
    packs->DebugSet();
    EXPECT_EQ(AllSets(), (Sets{{}, {"medium", "small"}, {}}));
}

}  // namespace
}  // namespace Tovu::UI
