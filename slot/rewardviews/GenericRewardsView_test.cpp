/*
 * Builds reward rows with Set and checks the views, texts, pack slots, animator triggers and
 * promises that come out. Triggers, visibility and promise states are read straight after a call,
 * while animator states, settled layout and finished destruction are read only after the harness
 * `h` has advanced time. So the place of each Tick, RunFor or RunUntil matters: a check moved
 * across one can see a different stage of the same opening or removal. Each test ends by requiring
 * the fixture's failures list to be empty.
 */
#include "slot/rewardviews/GenericRewardsView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Destroy.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "slot/rewardviews/DynamicPacksView.h"
#include "slot/rewardviews/PackRewardView.h"
#include "slot/rewardviews/RewardViewsTestSupport.h"
#include "slot/rewardviews/TextRewardView.h"

namespace Tovu::UI {
namespace {

using Engine::Promise;
using Engine::Ref;
using Engine::Vec2;
using Testing::Item;
using Testing::Pack;
using Testing::Token;

// Adds readers for the multi-pack view's slot sets and for the amount a text view currently shows.
class GenericRewardsViewTest : public Testing::RewardViewsTest {
protected:
    // Gathers the pack objects under the active slots only, so a slot set that is switched off
    // counts as empty even if it still has children.
    static std::vector<Engine::GameObject*> PacksIn(const std::vector<Ref<Engine::Transform>>& slots) {
        std::vector<Engine::GameObject*> packs;
        for (const auto& slot : slots) {
            if (!slot->gameObject()->activeSelf()) {
                continue;
            }
            for (int i = 0; i < slot->childCount(); ++i) {
                // Destruction completes later than the call that asks for it. Without this check,
                // a count taken right after a second Set could include packs that are already on
                // their way out.
                if (!slot->GetChild(i)->gameObject()->IsBeingDestroyed()) {
                    packs.push_back(slot->GetChild(i)->gameObject());
                }
            }
        }
        return packs;
    }
    // An empty slot list also gives true, because the loop then finds nothing active.
    static bool AllInactive(const std::vector<Ref<Engine::Transform>>& slots) {
        for (const auto& slot : slots) {
            if (slot->gameObject()->activeSelf()) {
                return false;
            }
        }
        return true;
    }
    static std::string Quantity(GenericRewardsView& row, std::size_t index) {
        auto* view = ViewAt<TextRewardView>(row, index);
        return view != nullptr && view->ActiveText() != nullptr ? view->ActiveText()->text() : "<none>";
    }
};

TEST_F(GenericRewardsViewTest, ItemsGetOneViewEachWithTheCardPacksGroupedLastInTheirSlotSet) {
    GenericRewardsView* row = MakeRow();
    const Promise<> shown = row->Set({Item("gold", 500), Pack("medium", 2), Item("spins", 12)});
    EXPECT_TRUE(shown.IsResolved()) << "no fly-ins";

    // The pack is second in the input but its view is third: gold takes index 0, spins index 1,
    // and the grouped packs follow all single items.
    EXPECT_EQ(Types(*row), (std::vector<std::string>{"gold", "spins", "cardPack"}));
    ASSERT_NE(ViewAt<TextRewardView>(*row, 0), nullptr);
    ASSERT_NE(ViewAt<TextRewardView>(*row, 1), nullptr);
    auto* packs = ViewAt<DynamicPacksView>(*row, 2);
    ASSERT_NE(packs, nullptr);
    EXPECT_EQ(Quantity(*row, 0), "500");
    EXPECT_EQ(Quantity(*row, 1), "12");

    // Pack("medium", 2) is one item with quantity 2, so it fills the two-slot set with two
    // separate pack objects.
    const std::vector<Engine::GameObject*> made = PacksIn(packs->twoPackView);
    ASSERT_EQ(made.size(), 2u);
    for (Engine::GameObject* pack : made) {
        auto* view = pack->GetComponent<PackRewardView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->icon->sprite(), view->sprGold) << "medium packs";
    }
    EXPECT_TRUE(AllInactive(packs->onePackView));
    EXPECT_TRUE(AllInactive(packs->threePackView));

    // Every view opens at once, with rays (the row's useScaleAnimation is off).
    for (const auto& view : row->rewardViews) {
        EXPECT_TRUE(view->Visible()) << view->RewardType();
    }
    // Visibility is already true before this tick, but the animator needs an update to turn its
    // trigger into a state.
    h.Tick();
    for (const auto& view : row->rewardViews) {
        EXPECT_EQ(State(*view), "open_rays") << view->RewardType();
    }
    // Positions are compared only after the row has had time to lay out its children.
    h.RunFor(0.5);
    EXPECT_LT(row->rewardViews[0]->gameObject()->rectTransform()->anchoredPosition().x,
              row->rewardViews[1]->gameObject()->rectTransform()->anchoredPosition().x)
        << "laid out side by side in item order";
    EXPECT_TRUE(failures.empty());
}

// The same types again keep the row's views and their openings, and the views show the new items.
TEST_F(GenericRewardsViewTest, TheSameTypesAgainKeepTheViewsAndShowTheNewQuantities) {
    GenericRewardsView* row = MakeRow();
    row->Set({Item("gold", 500), Pack("small", 2), Item("spins", 12)}).Done();
    // The openings must be over first: views are kept only while all are visible, and starting
    // from "shown" makes a replayed opening noticeable.
    h.RunFor(0.5);
    const std::vector<Ref<RewardView>> before = row->rewardViews;
    ASSERT_EQ(before.size(), 3u);
    for (const auto& view : before) {
        ASSERT_EQ(State(*view), "shown");
    }

    struct Case {
        const char* name;
        Rewards::RewardItemList items;
        std::string gold;
        std::string spins;
        std::size_t packSlots;
    };
    // The second case changes every quantity but no type, so it still matches the row. 1500
    // becomes "1.5K" in the short format, and going from 2 to 3 packs moves them from twoPackView
    // to threePackView inside the same multi-pack view.
    const std::vector<Case> cases = {
        {"same quantities", {Item("gold", 500), Pack("small", 2), Item("spins", 12)}, "500", "12", 2},
        {"other quantities", {Item("gold", 1500), Pack("small", 3), Item("spins", 7)}, "1.5K", "7", 3},
    };
    for (const Case& c : cases) {
        const Promise<> again = row->Set(c.items);
        EXPECT_TRUE(again.IsResolved()) << c.name;
        ASSERT_EQ(row->rewardViews.size(), before.size()) << c.name;
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(row->rewardViews[i].Get(), before[i].Get()) << c.name << ": the same view " << i;
            // Read before the tick below, since an update could use up the trigger; the state
            // check after the tick covers an opening that did start.
            EXPECT_FALSE(before[i]->animator->IsTriggerSet("open_rays")) << c.name << ": no new opening";
        }
        EXPECT_EQ(Quantity(*row, 0), c.gold) << c.name;
        EXPECT_EQ(Quantity(*row, 1), c.spins) << c.name;
        EXPECT_EQ(row->rewardViews[0]->Data(), c.items[0]) << c.name;
        auto* packs = ViewAt<DynamicPacksView>(*row, 2);
        const auto& slots = c.packSlots == 2 ? packs->twoPackView : packs->threePackView;
        EXPECT_EQ(PacksIn(slots).size(), c.packSlots) << c.name;
        EXPECT_EQ(row->data, c.items) << c.name;
        h.Tick();
        EXPECT_EQ(State(*before[0]), "shown") << c.name;
    }

    // Other types build the row anew.
    row->Set({Item("spins", 3), Item("gold", 1)}).Done();
    EXPECT_EQ(Types(*row), (std::vector<std::string>{"spins", "gold"}));
    // The new spins view at index 0 is compared with before[1], the old spins view, to show that
    // it was not reused in a new position.
    EXPECT_NE(row->rewardViews[0].Get(), before[1].Get());
    h.Tick();
    // The copied Refs do not keep the views alive, so they can report that the old row is gone
    // after one tick.
    for (const auto& view : before) {
        EXPECT_FALSE(view.IsAlive());
    }
    EXPECT_TRUE(failures.empty());
}

// Types without a reward view are left out with a warning and never throw; a kind whose template the
// table lacks is left out with an error line; the rest of the row is built.
TEST_F(GenericRewardsViewTest, RewardsWithoutAViewAreLeftOutWithAWarningAndNeverThrow) {
    // Removes only the token template, so the token is still a type that should have a view but
    // its lookup finds nothing. That path logs an error, unlike the warning for types that have no
    // view at all.
    std::erase_if(rewards->typeToTemplateMap->map, [](const Rewards::RewardTypeToTemplate& entry) {
        return entry.type == Rewards::RewardTemplateType::Token;
    });
    GenericRewardsView* row = MakeRow();
    Promise<> shown;
    EXPECT_NO_THROW(
        shown = row->Set({Item("xp", 40), Item("gold", 10), Item("shield", 1), Item("superAttackProgress", 5),
                          Token("T"), Pack("huge", 1), Item("spins", 2)}));
    EXPECT_TRUE(shown.IsResolved());
    // Of seven items, xp, shield, superAttackProgress and the token drop out. The unknown pack
    // still leads to a multi-pack view, which is why "cardPack" is listed though it shows no pack.
    EXPECT_EQ(Types(*row), (std::vector<std::string>{"gold", "spins", "cardPack"}));
    for (const char* type : {"xp", "shield", "superAttackProgress"}) {
        EXPECT_TRUE(
            Logged(Engine::LogType::Warning, "The reward type " + std::string(type) + " has no reward view"))
            << type;
    }
    EXPECT_TRUE(Logged(Engine::LogType::Warning, "A card pack without a view"));
    EXPECT_TRUE(Logged(Engine::LogType::Error, "No reward view template for the reward type token"));
    auto* packs = ViewAt<DynamicPacksView>(*row, 2);
    ASSERT_NE(packs, nullptr);
    EXPECT_TRUE(AllInactive(packs->onePackView)) << "the unknown pack is left out";
    h.RunFor(0.5);
    EXPECT_TRUE(failures.empty());
}

// From a position: nothing opens before its fly-in; one after another each view opens with "open" as it
// leaves the position and fires "open_rays" when it lands; the promise resolves after the last.
TEST_F(GenericRewardsViewTest, FromAPositionTheViewsFlyInOneAfterAnotherOpeningAsTheyLeave) {
    Engine::RectTransform* from = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        from = Engine::UiFactory::CreateRect("From", canvas->transform(), Vec2(10, 10), Vec2(-150, -380));
    }
    GenericRewardsView* row = MakeRow();
    // With this off, a view opening on its own would fire "open_rays". Seeing "open" below
    // therefore shows that the fly-in chooses the opening, not this setting.
    row->useScaleAnimation = false;
    const Promise<> shown = row->Set({Item("gold", 5), Item("spins", 6), Pack("large", 1)}, from);
    ASSERT_EQ(row->rewardViews.size(), 3u);
    EXPECT_TRUE(shown.IsPending());
    // An enabled layout group would put the views back in their places while they fly. It is still
    // off after the last landing, checked further down.
    EXPECT_FALSE(row->layoutGroup->enabled()) << "the views move freely";

    RewardView* gold = row->rewardViews[0].Get();
    RewardView* spins = row->rewardViews[1].Get();
    RewardView* packs = row->rewardViews[2].Get();
    EXPECT_TRUE(gold->Visible());
    EXPECT_TRUE(gold->animator->IsTriggerSet("open"));
    // World positions are compared because the view and the start point have different parents.
    EXPECT_NEAR(gold->transform()->position().x, from->position().x, 0.01f);
    EXPECT_NEAR(gold->transform()->position().y, from->position().y, 0.01f);
    for (RewardView* waiting : {spins, packs}) {
        EXPECT_FALSE(waiting->Visible()) << waiting->RewardType();
        EXPECT_FALSE(waiting->animator->IsTriggerSet("open")) << waiting->RewardType();
        EXPECT_FALSE(waiting->animator->IsTriggerSet("open_rays")) << waiting->RewardType();
    }

    // Stops at the first step where spins is visible, so the landing trigger of gold and the
    // leaving trigger of spins can be seen together.
    ASSERT_TRUE(h.RunUntil([&] { return spins->Visible(); }, 2));
    EXPECT_TRUE(gold->animator->IsTriggerSet("open_rays")) << "gold has landed";
    EXPECT_TRUE(spins->animator->IsTriggerSet("open")) << "spins leaves as gold lands";
    EXPECT_FALSE(packs->Visible());
    EXPECT_TRUE(shown.IsPending());

    ASSERT_TRUE(h.RunUntil([&] { return shown.IsResolved(); }, 3));
    EXPECT_TRUE(packs->Visible());
    h.Tick();
    EXPECT_EQ(State(*packs), "open_rays");
    EXPECT_FALSE(row->layoutGroup->enabled());
    EXPECT_LT(gold->gameObject()->rectTransform()->anchoredPosition().x,
              spins->gameObject()->rectTransform()->anchoredPosition().x)
        << "each landed at its own place";
    EXPECT_TRUE(failures.empty());
}

// Views of another row fly into the new views of their type; those do not open on their own (nor does the
// multi-pack view when a source is a pack view), the others do.
TEST_F(GenericRewardsViewTest, SourceViewsFlyIntoTheViewsOfTheirTypeAndAreDestroyedOnLanding) {
    GenericRewardsView* source = MakeRow();
    source->Set({Item("gold", 5), Pack("small", 1)}).Done();
    h.RunFor(0.5);
    // Copied because the source row's own list is separate from the flight; the Refs are used
    // later to see the source views die.
    const std::vector<Ref<RewardView>> sources = source->rewardViews;
    ASSERT_EQ(sources.size(), 2u);

    GenericRewardsView* row = MakeRow();
    // The token sits between two items that have sources, so one Set covers both kinds of view:
    // those that wait for a flight and one that opens at once.
    const Promise<> shown = row->Set({Item("gold", 5), Token("K"), Pack("small", 1)}, sources);
    EXPECT_EQ(Types(*row), (std::vector<std::string>{"gold", "token", "cardPack"}));
    EXPECT_TRUE(shown.IsPending());
    RewardView* gold = row->rewardViews[0].Get();
    RewardView* token = row->rewardViews[1].Get();
    RewardView* packs = row->rewardViews[2].Get();
    EXPECT_FALSE(gold->Visible());
    EXPECT_FALSE(packs->Visible());
    EXPECT_TRUE(token->Visible()) << "no source of its type: it opens at once";
    // The first source is moved under its target within the Set call itself, before any time
    // passes.
    EXPECT_EQ(sources[0]->transform()->parent(), gold->transform()) << "the first flight has started";

    ASSERT_TRUE(h.RunUntil([&] { return shown.IsResolved(); }, 3));
    h.Tick();
    EXPECT_FALSE(sources[0].IsAlive());
    EXPECT_FALSE(sources[1].IsAlive());
    EXPECT_TRUE(gold->Visible());
    EXPECT_TRUE(packs->Visible());
    // The two states show the order of landing: packs has just begun its opening, while gold
    // landed earlier and has already finished.
    EXPECT_EQ(State(*packs), "open_rays") << "the last to land";
    EXPECT_EQ(State(*gold), "shown");
    EXPECT_TRUE(failures.empty());
}

// A row that is not active opens its views when it is first enabled, with its own useScaleAnimation.
TEST_F(GenericRewardsViewTest, AnInactiveRowOpensItsViewsWhenFirstEnabled) {
    for (const bool scale : {true, false}) {
        GenericRewardsView* row = MakeRow();
        row->useScaleAnimation = scale;
        // The row must be inactive before Set; the views then keep their opening for later, marked
        // by animateOnEnable.
        row->gameObject()->SetActive(false);
        row->Set({Item("gold", 5), Item("spins", 1)}).Done();
        ASSERT_EQ(row->rewardViews.size(), 2u);
        for (const auto& view : row->rewardViews) {
            EXPECT_FALSE(view->Visible()) << scale;
            EXPECT_TRUE(view->animateOnEnable) << scale;
        }
        // Enabling the row fires the openings within this call, so the triggers are checked before
        // the tick and the states after it.
        row->gameObject()->SetActive(true);
        for (const auto& view : row->rewardViews) {
            EXPECT_TRUE(view->Visible()) << scale;
            EXPECT_TRUE(view->animator->IsTriggerSet(scale ? "open" : "open_rays")) << scale;
        }
        h.Tick();
        EXPECT_EQ(State(*row->rewardViews[0]), scale ? "open" : "open_rays");
        Engine::Destroy(row->gameObject());
        h.Tick();
    }
    EXPECT_TRUE(failures.empty());
}

// The row's theme, layout, effect flags, offset and number format reach its views, and its re-apply
// operations pass later edits on.
TEST_F(GenericRewardsViewTest, TheRowsSettingsReachItsViews) {
    GenericRewardsView* row = MakeRow(RewardLayoutType::Vertical);
    // Called before any Set, so the row has no views and the call only logs.
    row->OnLayoutThemeChange();
    EXPECT_TRUE(Logged(Engine::LogType::Warning, GenericRewardsView::kNoViews));

    row->layoutTheme = RewardTheme::Dimmed;
    row->activeEffects = {true, false, true};
    row->offset = Vec2(5, -3);
    // Without the short format 1500 reads "1,500" rather than "1.5K".
    row->useShortNumberFormat = false;
    row->Set({Item("gold", 1500)}).Done();
    auto* gold = ViewAt<TextRewardView>(*row, 0);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->layoutType, RewardLayoutType::Vertical);
    EXPECT_FALSE(gold->horizontalText->gameObject()->activeSelf());
    EXPECT_TRUE(gold->verticalText->gameObject()->activeSelf());
    EXPECT_EQ(gold->verticalText->text(), "1,500");
    const Vec2 at = gold->verticalText->rectTransform()->anchoredPosition();
    // The row's offset is added to the text's original position, here +5 in x and -3 in y, and
    // does not replace it.
    EXPECT_FLOAT_EQ(at.x, gold->originalOffsetVertical.x + 5);
    EXPECT_FLOAT_EQ(at.y, gold->originalOffsetVertical.y - 3);
    EXPECT_EQ(gold->icon->tint(), gold->dimmedThemeMat->faceColor);
    EXPECT_FLOAT_EQ(gold->verticalText->tint().r, 0.6f);
    ASSERT_EQ(gold->effects.size(), 3u);
    EXPECT_TRUE(gold->effects[0]->gameObject()->activeSelf());
    EXPECT_FALSE(gold->effects[1]->gameObject()->activeSelf());
    EXPECT_TRUE(gold->effects[2]->gameObject()->activeSelf());

    row->activeEffects = {false, true, false};
    row->OnEffectToggleChange();
    EXPECT_FALSE(gold->effects[0]->gameObject()->activeSelf());
    EXPECT_TRUE(gold->effects[1]->gameObject()->activeSelf());

    row->layoutTheme = RewardTheme::Light;
    row->layoutType = RewardLayoutType::Horizontal;
    // Both theme and layout were edited but only this call is made; the light tint below shows
    // that it applies the theme as well.
    row->OnLayoutTypeChange();
    EXPECT_TRUE(gold->horizontalText->gameObject()->activeSelf());
    EXPECT_EQ(gold->horizontalText->text(), "1,500");
    EXPECT_EQ(gold->icon->tint(), gold->lightThemeMat->faceColor);

    // A view that has gone stops the re-apply at once.
    row->rewardViews.insert(row->rewardViews.begin(), Ref<RewardView>());
    row->OnLayoutThemeChange();
    EXPECT_TRUE(Logged(Engine::LogType::Warning, GenericRewardsView::kMissingView));
    EXPECT_TRUE(failures.empty());
}

TEST_F(GenericRewardsViewTest, ClearDestroysTheViewsAndEveryOtherChildAndForgetsTheItems) {
    GenericRewardsView* row = MakeRow();
    row->Set({Item("gold", 5), Pack("large", 1)}).Done();
    h.RunFor(0.5);
    Engine::GameObject* stray = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        // This child is not in rewardViews, so it disappears only if Clear goes through the row's
        // children as well as its views.
        stray = Engine::GameObject::CreateUI("Stray", row->transform());
    }
    // A Ref can be asked whether its object still lives after the tick, which the raw pointer
    // cannot.
    const Ref<Engine::GameObject> strayRef(stray);
    const std::vector<Ref<RewardView>> views = row->rewardViews;
    row->Clear();
    EXPECT_TRUE(row->rewardViews.empty());
    EXPECT_TRUE(row->data.empty());
    // The views are switched off within Clear because their destruction completes only with the
    // next tick.
    EXPECT_FALSE(views[0]->gameObject()->activeSelf()) << "out of sight at once";
    h.Tick();
    EXPECT_FALSE(views[0].IsAlive());
    EXPECT_FALSE(views[1].IsAlive());
    EXPECT_FALSE(strayRef.IsAlive());
    EXPECT_EQ(row->transform()->childCount(), 0);

    // The same items as before still give new views, since Clear emptied the data they would have
    // been matched against.
    row->Set({Item("gold", 5), Pack("large", 1)}).Done();
    EXPECT_EQ(Types(*row), (std::vector<std::string>{"gold", "cardPack"})) << "built anew";
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::UI
