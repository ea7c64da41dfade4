/*
 * Checks the badge on the defender of a fully built pets view, changing the model directly and
 * letting the harness run the time.
 */
#include "covel/pets/LootProtectedView.h"

#include <gtest/gtest.h>

#include "covel/pets/PetsTestSupport.h"

namespace Tovu::Covel {
namespace {

using namespace std::chrono_literals;

class LootProtectedViewTest : public ::testing::Test, public Testing::PetsFixture {
protected:
    Engine::GameObject* Badge() { return pets->Defender()->GetComponent<LootProtectedView>()->view.Get(); }
};

TEST_F(LootProtectedViewTest, ShownAtOnceWhenEnabledWhileTheDefenderIsSuperAndHiddenAtItsEnd) {
    // Super mode lasts 3 s here, so the badge must go within the 5 s allowed below.
    defender->SetValue(Testing::Progress(10, 10, 3s));
    Build();
    h.Tick();
    EXPECT_TRUE(Badge()->activeSelf());
    ASSERT_TRUE(h.RunUntil([&] { return !Badge()->activeSelf(); }, 5.0));
    EXPECT_FALSE(defender->IsSuper());
}

TEST_F(LootProtectedViewTest, AModelUpdateShowsItAfterADelay) {
    defender->SetValue(Testing::Progress(3, 10));
    Build();
    h.Tick();
    EXPECT_FALSE(Badge()->activeSelf());
    defender->SetAndNotify(Testing::Progress(10, 10, 10min));
    // 4.9 s is just short of kUpdateDelay (5 s); the further 0.2 s makes 5.1 s and passes it.
    h.RunFor(4.9);
    EXPECT_FALSE(Badge()->activeSelf());
    h.RunFor(0.2);
    EXPECT_TRUE(Badge()->activeSelf());
}

TEST_F(LootProtectedViewTest, DisablingStopsListeningAndCancelsTheCountdown) {
    defender->SetValue(Testing::Progress(10, 10, 10min));
    Build();
    h.Tick();
    auto* badge = pets->Defender()->GetComponent<LootProtectedView>();
    EXPECT_FALSE(badge->timerId.empty());
    pets->Defender()->gameObject()->SetActive(false);
    EXPECT_TRUE(badge->timerId.empty());
    EXPECT_TRUE(timers->timersDictionary().empty());
    // With the subscription still alive, this update would hide the badge after 5 s; its own flag,
    // unaffected by the inactive pet, shows that nothing ran.
    defender->SetAndNotify(Testing::Progress(3, 10));
    h.RunFor(6.0);
    EXPECT_TRUE(Badge()->activeSelf());
}

}  // namespace
}  // namespace Tovu::Covel
