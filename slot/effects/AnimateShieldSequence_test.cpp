/*
 * Runs the shield flight on a small test scene and watches the sound, the highlight, the model's
 * notification and the routine's end. The parameterised test follows a flight that lands, once for
 * each total, and the other removes the destination to show that the model is still told. Both
 * start the routine on a Host and then advance the clock themselves, so what holds before, during
 * and after the flight can be checked separately.
 */
#include "slot/effects/AnimateShieldSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/HighlightCanvas.h"
#include "slot/gfx/FlyEffectTemplates.h"
#include "slot/gfx/FlyEffectTestSupport.h"

namespace Tovu::Slot {
namespace {

// A component to run the routine on.
class Host : public Engine::Behaviour {};

struct ShieldCase {
    int total;  // the shield total the slot stored before the flight
    const char* target;
};

class AnimateShieldSequenceTest : public GFX::Testing::FlyEffectTest,
                                  public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(AnimateShieldSequenceTest, AShieldFliesToTheSlotOfTheNewTotalAndLandsBeforeTheModelIsTold) {
    // All three slots get a path and a marker, so a wrong choice of slot would still find a place
    // to land; the recorded reward sound is what tells the slots apart.
    for (const char* slot : {"Shield1", "Shield2", "Shield3"}) {
        rewards->paths[slot] = GFX::FlyEffectPaths::Of(slot);
    }
    GFX::RegisterFlyEffectTemplates();
    Engine::RectTransform* from = Place("Reels", Engine::Vec2(0, 0));
    Marker("Shield1", Engine::Vec2(-60, 400));
    Marker("Shield2", Engine::Vec2(0, 400));
    Marker("Shield3", Engine::Vec2(60, 400));
    UI::HighlightCanvas* panel = nullptr;
    Host* host = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        panel = Place("Shields", Engine::Vec2(0, 400))->gameObject()->AddComponent<UI::HighlightCanvas>();
        panel->id = "Shields";
        host = Engine::GameObject::Create("Host", h.scene())->AddComponent<Host>();
    }
    auto shields = std::make_shared<User::ShieldModel>();
    shields->value.amount = GetParam().total;
    int notices = 0;
    auto heard = shields->Updated.Subscribe([&](const Data::ShieldData&) { ++notices; });

    Engine::RoutineHandle flight = host->StartRoutine(AnimateShieldSequence::Perform(from, shields));
    // No frame has run since StartRoutine, so these checks cover what the routine does before its
    // first wait: the sound, the highlight and the launch.
    EXPECT_EQ(rewards->rewardSounds, (std::vector<std::string>{GetParam().target}));
    ASSERT_FALSE(sound->played.empty());
    EXPECT_EQ(sound->played.front(), "reels_shield_added");
    EXPECT_TRUE(panel->highlighted);
    // After 0.3 s the shield is still on its way, which separates a notice given on landing from
    // one given at the start.
    h.RunFor(0.3);
    EXPECT_TRUE(flight.IsRunning());
    EXPECT_EQ(notices, 0) << "the counter moves when the shield lands";

    ASSERT_TRUE(h.RunUntil([&] { return !flight.IsRunning(); }, 5));
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(panel->highlighted);
    EXPECT_TRUE(failures.empty());
}

TEST_F(AnimateShieldSequenceTest, WithNoShieldSlotOnTheScreenTheShieldsAreStillTold) {
    // The path for "Shield2" is known but no marker of that name is placed, and a total of 1 picks
    // exactly that slot, so the flight starts without a target.
    rewards->paths["Shield2"] = GFX::FlyEffectPaths::Of("Shield2");
    GFX::RegisterFlyEffectTemplates();
    Engine::RectTransform* from = Place("Reels", Engine::Vec2(0, 0));
    Host* host = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        host = Engine::GameObject::Create("Host", h.scene())->AddComponent<Host>();
    }
    auto shields = std::make_shared<User::ShieldModel>();
    shields->value.amount = 1;
    int notices = 0;
    auto heard = shields->Updated.Subscribe([&](const Data::ShieldData&) { ++notices; });
    Engine::RoutineHandle flight = host->StartRoutine(AnimateShieldSequence::Perform(from, shields));
    ASSERT_TRUE(h.RunUntil([&] { return !flight.IsRunning(); }, 5));
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(Logged("AnimatedView:Animate can't find target for type: Shield2"));
    // The routine may end before the removal shows in the child count, so one more frame passes
    // first.
    h.Tick();
    EXPECT_EQ(from->childCount(), 0) << "the stranded shield does not stay where it was made";
}

// Totals 2 and 3 both expect "Shield3", which covers the upper limit of the choice.
INSTANTIATE_TEST_SUITE_P(Totals, AnimateShieldSequenceTest,
                         ::testing::Values(ShieldCase{0, "Shield1"}, ShieldCase{1, "Shield2"},
                                           ShieldCase{2, "Shield3"}, ShieldCase{3, "Shield3"}));

}  // namespace
}  // namespace Tovu::Slot
