// The win effects of the result types, as the slot view plays them after the reels have stopped.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/services/ServiceLocator.h"
#include "core/ui/HighlightCanvas.h"
#include "engine/data/TemplateRegistry.h"
#include "server/data/ClaimedReward.h"
#include "slot/effects/CoinsFountainEffect.h"
#include "slot/effects/CoinsFountainTemplates.h"
#include "slot/gfx/CollectType.h"
#include "slot/gfx/FlyEffectTemplates.h"
#include "slot/gfx/FlyEffectTestSupport.h"
#include "slot/reels/ReelsTestSupport.h"
#include "slot/reels/SlotView.h"

namespace Tovu::Slot {
namespace {

// One row of the table behind the parameterised test. Absence is written in two ways: flight and
// fountainSound are tested by their first character, so they must be "" and never null, while
// rewardType and leftRaised are compared with null.
struct EffectCase {
    const char* name;
    const char* type;
    const char* rewardType;  // null: no reward handed in
    // Passed on just when rewardType is set. A quantity of 0 with a reward type is still a reward,
    // which is how the otherWithNoGold row differs from the one without a reward.
    std::int64_t quantity;
    // The collect type flown to (empty: no flight), the fountain sound (empty: no fountain), the mask raises.
    const char* flight;
    const char* fountainSound;
    std::vector<bool> mask;
    // The highlight left raised when the routine ends (the slot controller ends it), if any.
    const char* leftRaised;
};

// GoogleTest builds a new fixture for each row, so the rewards fake made in the constructor starts
// with no recorded flights and one row can't leak into the next.
class SlotViewEffectsTest : public Testing::ReelsTest, public ::testing::WithParamInterface<EffectCase> {
protected:
    SlotViewEffectsTest() {
        rewards = std::make_shared<GFX::Testing::FakeRewardsService>();
        // Give the fake a flight path for each declared collect type up front, so a row may fly to
        // any of them without its own setup.
        for (std::string_view type : GFX::CollectType::ConstFields()) {
            rewards->paths[std::string(type)] = GFX::FlyEffectPaths::Of(std::string(type));
        }
        Services::ServiceLocator::Current()->Register<Rewards::IRewardsService>(rewards);
        Services::ServiceLocator::Current()->Register<Audio::ISoundService>(sound);
        GFX::RegisterFlyEffectTemplates();
        RegisterCoinsFountainTemplates();
    }

    // An element carrying the highlight id, so the test sees when it is lifted.
    UI::HighlightCanvas* Element(const std::string& id) {
        Engine::SceneManager::BuildScope build;
        auto* element =
            Engine::GameObject::CreateUI(id, view->transform())->AddComponent<UI::HighlightCanvas>();
        element->id = id;
        return element;
    }

    std::shared_ptr<GFX::Testing::FakeRewardsService> rewards;
    SlotView* view = nullptr;
};

TEST_P(SlotViewEffectsTest, EachResultTypePlaysItsOwnEffect) {
    const EffectCase& c = GetParam();
    view = BuildAt({"gold", "gold", "gold"});
    CoinsFountainEffect* fountain = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        fountain = view->gameObject()->AddComponent<CoinsFountainEffect>();
        fountain->parent = view->animationParent();
    }
    view->coinsFountainEffect = fountain;
    std::vector<UI::HighlightCanvas*> elements{Element("Spins"), Element("Attacker"), Element("Looter")};
    Frame();
    std::vector<bool> mask;
    // Subscribed before the routine starts, so a raise in its very first step is recorded too. The
    // vector keeps the order of the switches: spins must give true then false, attack and loot a
    // single true.
    auto heard = view->ToggleEffectMask.Subscribe([&](bool on) { mask.push_back(on); });

    std::optional<Rewards::ClaimedReward> reward;
    // Without a reward type the optional stays empty, and that empty value is what the routine
    // receives.
    if (c.rewardType != nullptr) {
        reward = Rewards::ClaimedReward::CreateMockReward(c.rewardType, c.quantity);
    }
    Engine::RoutineHandle effect = view->StartRoutine(view->ShowSfxRoutine(c.type, reward));
    // The checks below describe the state after the whole effect, such as the mask lowered again
    // for spins, so they hold only once the routine has ended. If it doesn't end, the test stops
    // here.
    ASSERT_TRUE(RunUntil([&] { return !effect.IsRunning(); }));

    std::vector<std::string> flights = rewards->rewardSounds;
    EXPECT_EQ(flights, c.flight[0] ? std::vector<std::string>{c.flight} : std::vector<std::string>{});
    std::vector<std::string> fountains;
    // Other sounds may stand in the played list, so just the two fountain sounds are picked out. A
    // fountain played twice would give two entries and fail against the single expected one.
    for (const auto& played : sound->played) {
        if (played.soundId == CoinsFountainEffect::GetSoundByType(CoinsFountainEffect::Type::Big) ||
            played.soundId == CoinsFountainEffect::GetSoundByType(CoinsFountainEffect::Type::Small)) {
            fountains.push_back(played.soundId);
        }
    }
    EXPECT_EQ(fountains,
              c.fountainSound[0] ? std::vector<std::string>{c.fountainSound} : std::vector<std::string>{});
    EXPECT_EQ(mask, c.mask);
    for (UI::HighlightCanvas* element : elements) {
        // The null test comes first and short-circuits, so the id is never compared with a null
        // pointer. With leftRaised null all three elements must be down; with "Looter" that one
        // must be up and the other two down.
        EXPECT_EQ(element->highlighted, c.leftRaised != nullptr && element->id == c.leftRaised)
            << element->id;
    }
}

// The name of each row becomes part of the test's name, so it must be unique and hold only
// characters GoogleTest accepts there. That is why the two jackpot rows carry names of their own
// while sharing a type.
INSTANTIATE_TEST_SUITE_P(
    ResultTypes, SlotViewEffectsTest,
    ::testing::Values(
        EffectCase{"gold", "gold", "gold", 100, "", "reels_big_coins_win_v2", {}, nullptr},
        EffectCase{"bigGold", "big_gold", "gold", 500, "", "reels_big_coins_win_v2", {}, nullptr},
        EffectCase{"spins", "spins", "spins", 5, "Spins", "", {true, false}, nullptr},
        EffectCase{"attack", "attack", nullptr, 0, "AttackerBar", "", {true}, "Attacker"},
        EffectCase{"loot", "loot", nullptr, 0, "LooterBar", "", {true}, "Looter"},
        EffectCase{"defense", "defense", nullptr, 0, "DefenderBar", "", {}, nullptr},
        EffectCase{"otherWithGold", "jackpot", "gold", 10, "", "reels_small_coins_win_v2", {}, nullptr},
        EffectCase{"otherWithNoGold", "jackpot", "gold", 0, "", "", {}, nullptr},
        EffectCase{"otherWithoutReward", "none", nullptr, 0, "", "", {}, nullptr}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tovu::Slot
