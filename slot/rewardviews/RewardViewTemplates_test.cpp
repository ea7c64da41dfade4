/*
 * Checks the registered reward templates from three sides: the service's table resolves each view
 * kind to a registered path, an instantiated template carries its view class with the parts wired,
 * and a multi-pack view inside a row flies its packs to a target. The first two tests work on the
 * table and on bare instances from Make. The last one goes through MakeRow and Set, so the row
 * itself chooses the template, as it does in the game.
 */
#include "slot/rewardviews/RewardViewTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ui/CollectAnimationTarget.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/data/TemplateRegistry.h"
#include "slot/gfx/CollectAnimationView.h"
#include "slot/gfx/MultiPackAnimationView.h"
#include "slot/rewardviews/DynamicPacksView.h"
#include "slot/rewardviews/PackRewardView.h"
#include "slot/rewardviews/RewardViewsTestSupport.h"
#include "slot/rewardviews/TextRewardView.h"

namespace Tovu::UI {
namespace {

using Rewards::RewardTemplateType;
using Testing::Item;
using Testing::Pack;
using Testing::Token;

class RewardViewTemplatesTest : public Testing::RewardViewsTest {
protected:
    // The scope stays open for the whole Instantiate call and closes on return, before the test
    // looks at the object.
    Engine::GameObject* Make(const std::string& path) {
        Engine::SceneManager::BuildScope build;
        return Engine::TemplateRegistry::Shared().Instantiate(path, canvas->transform());
    }
};

// The shipped table of the rewards service names a registered template for every view kind, and the
// service picks them by item.
TEST_F(RewardViewTemplatesTest, TheShippedTableNamesARegisteredTemplateForEveryViewKind) {
    // The provider goes into the shared database, which outlives this test, so the last two lines
    // of the test clear it and take the provider out again.
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    // Loaded separately from the fixture's `rewards`, whose table is built by ViewTable; checking
    // that one would only test the test's own data.
    const std::shared_ptr<Rewards::RewardsService> shipped = Rewards::RewardsService::Load();
    ASSERT_NE(shipped, nullptr);
    const std::vector<std::pair<RewardTemplateType, const char*>> kinds = {
        {RewardTemplateType::Gold, RewardViewPaths::Gold},
        {RewardTemplateType::Spin, RewardViewPaths::Spin},
        {RewardTemplateType::Token, RewardViewPaths::Token},
        {RewardTemplateType::CardPackLarge, RewardViewPaths::CardPackLarge},
        {RewardTemplateType::CardPackMedium, RewardViewPaths::CardPackMedium},
        {RewardTemplateType::CardPackSmall, RewardViewPaths::CardPackSmall},
        {RewardTemplateType::MultiPack, RewardViewPaths::MultiPack},
    };
    // Both checks are needed: a table can name the expected path while no template is registered
    // there.
    for (const auto& [kind, path] : kinds) {
        EXPECT_EQ(shipped->GetRewardTemplate(kind), path) << static_cast<int>(kind);
        EXPECT_TRUE(Engine::TemplateRegistry::Shared().Has(path)) << path;
    }
    // Here the choice starts from an item instead of a kind: a card pack is told apart by its pack
    // type, so "small" has to end at the small pack's template.
    EXPECT_EQ(shipped->GetRewardTemplate(*Item("gold", 1), false), RewardViewPaths::Gold);
    EXPECT_EQ(shipped->GetRewardTemplate(*Item("spins", 1), false), RewardViewPaths::Spin);
    EXPECT_EQ(shipped->GetRewardTemplate(*Token("A"), false), RewardViewPaths::Token);
    EXPECT_EQ(shipped->GetRewardTemplate(*Pack("small", 1), false), RewardViewPaths::CardPackSmall);
    Engine::AssetDatabase::Shared().Clear();
    Engine::AssetDatabase::Shared().SetProvider(nullptr);
}

// Each template carries the view class of its kind, with its parts set: text views their icon, both texts,
// three effects and an animator; pack views the three pack pictures and their flight; the multi-pack view
// its slot sets and the flight of its packs to the "Packs" target.
TEST_F(RewardViewTemplatesTest, EachTemplateCarriesTheViewOfItsKind) {
    for (const char* path : {RewardViewPaths::Gold, RewardViewPaths::Spin, RewardViewPaths::Token}) {
        auto* view = Make(path)->GetComponent<TextRewardView>();
        // A fatal check, because the lines below dereference the view.
        ASSERT_NE(view, nullptr) << path;
        EXPECT_TRUE(view->icon && view->horizontalText && view->verticalText && view->animator) << path;
        // The count matters to callers: ToggleEffects switches nothing when the number of flags
        // differs from the number of effects, and a row is given three flags.
        EXPECT_EQ(view->effects.size(), 3u) << path;
        EXPECT_TRUE(view->darkThemeMat && view->lightThemeMat && view->dimmedThemeMat && view->plainThemeMat);
        EXPECT_NE(view->debugAnimationData, nullptr);
    }
    for (const char* path :
         {RewardViewPaths::CardPackLarge, RewardViewPaths::CardPackMedium, RewardViewPaths::CardPackSmall}) {
        Engine::GameObject* root = Make(path);
        auto* view = root->GetComponent<PackRewardView>();
        ASSERT_NE(view, nullptr) << path;
        EXPECT_TRUE(view->sprSilver && view->sprGold && view->sprPlatinum && view->icon) << path;
        ASSERT_NE(root->GetComponent<GFX::CollectAnimationView>(), nullptr) << path;
        EXPECT_NE(root->GetComponent<GFX::CollectAnimationView>()->animData, nullptr) << path;
    }
    Engine::GameObject* multi = Make(RewardViewPaths::MultiPack);
    auto* packs = multi->GetComponent<DynamicPacksView>();
    ASSERT_NE(packs, nullptr);
    // Each slot set is as long as the number of packs it shows, so two packs use the set of two.
    EXPECT_EQ(packs->onePackView.size(), 1u);
    EXPECT_EQ(packs->twoPackView.size(), 2u);
    EXPECT_EQ(packs->threePackView.size(), 3u);
    EXPECT_TRUE(packs->root && packs->animator);
    auto* flight = multi->GetComponent<GFX::MultiPackAnimationView>();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->targetType, "Packs");
    EXPECT_TRUE(failures.empty());
}

// A row's multi-pack view flies its packs, last first, into the "Packs" target, switching its effects off.
TEST_F(RewardViewTemplatesTest, TheMultiPackViewOfARowFliesItsPacksToThePacksTarget) {
    // Built in a block of its own, so this build scope is closed before MakeRow opens another.
    Engine::RectTransform* target = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        target = Engine::UiFactory::CreateRect("PacksButton", canvas->transform(), Engine::Vec2(80, 80),
                                               Engine::Vec2(200, 400));
        // The type has to equal the flight's targetType, "Packs", for the packs to find this
        // object.
        target->gameObject()->AddComponent<GFX::CollectAnimationTarget>()->type = "Packs";
    }
    GenericRewardsView* row = MakeRow();
    row->activeEffects = {true, true, true};
    // The gold gets a view of its own and the two packs share one multi-pack view, which is
    // therefore the row's last view and uses its set of two slots.
    row->Set({Item("gold", 5), Pack("large", 1), Pack("small", 1)}).Done();
    h.RunFor(0.5);
    auto* packs = dynamic_cast<DynamicPacksView*>(row->rewardViews.back().Get());
    ASSERT_NE(packs, nullptr);
    ASSERT_TRUE(packs->effects[0]->gameObject()->activeSelf());
    // Refs instead of raw pointers, because the packs are destroyed after landing and must still
    // be asked whether they live.
    std::vector<Engine::Ref<Engine::Transform>> flown;
    for (const auto& slot : packs->twoPackView) {
        flown.emplace_back(slot->GetChild(0));
    }

    // No tick runs between this call and the checks below, so they show what Animate does at once:
    // the effects go off and the last pack moves under the target, while the first still waits its
    // turn.
    const Engine::Promise<> landed = packs->GetComponent<GFX::MultiPackAnimationView>()->Animate(true);
    EXPECT_FALSE(packs->effects[0]->gameObject()->activeSelf());
    EXPECT_EQ(flown[1]->parent(), target) << "the last pack leaves first";
    EXPECT_NE(flown[0]->parent(), target);
    ASSERT_TRUE(h.RunUntil([&] { return landed.IsResolved(); }, 3));
    // One more frame lets the destruction of the landed packs take effect before the refs are
    // asked.
    h.Tick();
    EXPECT_FALSE(flown[0].IsAlive());
    EXPECT_FALSE(flown[1].IsAlive());
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::UI
