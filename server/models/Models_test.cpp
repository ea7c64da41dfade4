/*
 * Exercises the player and reward models without a server: values are set directly, then the
 * answers and raised events are checked. Tests that depend on time swap in a fake clock, and those
 * that save preferences swap in a memory store, so results depend neither on the machine's time
 * nor on its stored settings.
 */
#include <gtest/gtest.h>

#include "core/testing/ScopedGlobal.h"
#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "server/models/ClaimableRewardsListModel.h"
#include "server/models/ScreenStateData.h"
#include "server/models/UserModel.h"
#include "server/models/UserPrefsConfig.h"

namespace Tovu::User {
namespace {

using namespace std::chrono_literals;

// Makes a fixed time current for one test. The global clock points into this object, so the
// destructor must unhook it before the member is gone.
struct ClockScope {
    Engine::FakeClock clock{Engine::UtcTime{} + 24h * 365 * 56};
    ClockScope() { Engine::Time::UseClock(&clock); }
    ~ClockScope() { Engine::Time::UseClock(nullptr); }
};

TEST(SpinConfigTest, RefillCapsAtTheMaximumAndNotifiesOnceAfterBothChanges) {
    ClockScope time;
    SpinConfig spins;
    // 49 + 5 passes the maximum of 50 and the fill was due a second ago, so one call must both cap
    // the balance and clear the time.
    spins.value = SpinData{49, 50, 5, time.clock.UtcNow() - 1s, 600};
    int notified = 0;
    // The checks sit inside the listener to prove that both changes are already made when it runs,
    // not just afterwards.
    spins.Updated.Add([&](const SpinData& v) {
        ++notified;
        EXPECT_EQ(v.balance, 50);
        EXPECT_FALSE(v.nextFillTime.has_value());
    });
    spins.OnTimerEnded();
    EXPECT_EQ(notified, 1);
}

TEST(SpinConfigTest, RefillInTheFutureChangesNothingAndOneStepPerCall) {
    ClockScope time;
    SpinConfig spins;
    const auto due = time.clock.UtcNow() + 10s;
    spins.value = SpinData{10, 50, 5, due, 600};
    int notified = 0;
    spins.Updated.Add([&](const SpinData&) { ++notified; });
    // Ten seconds early: neither the balance nor the listeners may be touched.
    spins.OnTimerEnded();
    EXPECT_EQ(spins.value.balance, 10);
    EXPECT_EQ(notified, 0);
    time.clock.Advance(3600.0);  // long past several refill times: still one step
    spins.OnTimerEnded();
    EXPECT_EQ(spins.value.balance, 15);
    // The next time is 600 seconds after the old due time, not after now. It is itself already
    // past, so a further call would add another 5.
    EXPECT_EQ(*spins.value.nextFillTime, due + 600s);
}

TEST(PetProgressModelTest, RatiosAndSuperMode) {
    ClockScope time;
    PetProgressModel pet;
    // A fresh pet has a maximum of 0, and the ratio must come out as 0 rather than divide by it.
    EXPECT_EQ(pet.ProgressRatio(), 0.f);  // maximum 0
    // 10 of 10 makes the pet full, which both super mode questions require; from here on only the
    // end date varies.
    pet.value.currentProgress = 10;
    pet.value.maxProgress = 10;
    pet.value.superEndDate = "2000-01-01T00:00:00Z";
    EXPECT_FALSE(pet.IsSuper());
    EXPECT_TRUE(pet.HasSuperModeFinished());
    pet.value.superEndDate = "";
    EXPECT_FALSE(pet.HasSuperModeFinished());
    // A text that is no date must not count as a future one.
    pet.value.superEndDate = "not a date";
    EXPECT_FALSE(pet.IsSuper());
    pet.value.superEndDate = Engine::Iso8601::Format(time.clock.UtcNow() + 60s);
    EXPECT_TRUE(pet.IsSuper());
}

TEST(UserModelTest, BuildingsCostsAndDailyIncome) {
    UserModel user;
    user.gold->value = 100;
    Data::BuildingData damagedFull;
    damagedFull.progress = 3;
    damagedFull.maxProgress = 3;
    damagedFull.isDamaged = true;
    damagedFull.fixCost = 50;
    damagedFull.upgradeCost = 500;
    Data::BuildingData cheap;
    cheap.upgradeCost = 80;
    cheap.maxProgress = 2;
    cheap.type = "tower";
    user.covelConfig->value.buildingsState = {damagedFull, cheap};
    // A damaged building costs its repair, 50, and not its upgrade, 500.
    EXPECT_EQ(damagedFull.BuildCost(), 50);
    // Both costs, 50 and 80, are within the 100 gold, yet just one building counts.
    EXPECT_EQ(user.UpgradableBuildingsCount(), 1);
    EXPECT_FALSE(user.covelConfig->IsComplete());
    ASSERT_NE((*user.covelConfig)["tower"], nullptr);
    // Building types match exactly, including upper and lower case.
    EXPECT_EQ((*user.covelConfig)["Tower"], nullptr);

    user.dailyIncome->value = Covel::DailyIncome{};
    user.dailyIncome->value->income = 1000;
    user.dailyIncome->value->multiplier = 1.5f;
    user.mapConfig->value.covels.resize(2);
    user.mapConfig->value.covels[1].income = 101;
    // The multiplier applies to the covel's share: 1000 - 101 * 1.5 = 848.5, expected as the whole
    // number 848.
    EXPECT_EQ(user.GetDailyIncomeWithoutCovel(1), 848);
}

TEST(UserModelTest, NotifyAllRaisesThePlayerValuesButNotGuestNameOrFlag) {
    UserModel user;
    std::vector<std::string> raised;
    user.gold->Updated.Add([&](std::int64_t) { raised.push_back("gold"); });
    user.defenderProgressModel->Updated.Add([&](const auto&) { raised.push_back("defender"); });
    user.guestName->Updated.Add([&](const auto&) { raised.push_back("guestName"); });
    user.autoSpinUnlocked->Updated.Add([&](bool) { raised.push_back("auto"); });
    user.NotifyAll();
    // Comparing the whole list fixes the order, gold before defender, and shows that the guest
    // name and the auto spin flag stayed silent.
    EXPECT_EQ(raised, (std::vector<std::string>{"gold", "defender"}));
}

TEST(UserPrefsConfigTest, GuestNameIsOneAssetUnderOneKey) {
    Tovu::Testing::ScopedGlobal prefs(&Engine::Prefs::UseStore, std::make_shared<Engine::MemoryPrefsStore>(),
                                      nullptr);
    UserPrefsConfig config;
    UserModel user(config.guestName);
    // Compares the pointers: the model must hold the very object it was given. A model made
    // without one has its own, tied to the first by the key.
    EXPECT_EQ(user.guestName, config.guestName);
    EXPECT_EQ(UserModel().guestName->prefsKey, config.guestName->prefsKey);
    config.guestName->value = "Robin";
    config.Save();
    // A second object has no link to the first except the store, so the name can only arrive
    // through Save and Load.
    UserPrefsConfig reloaded;
    reloaded.Load();
    EXPECT_EQ(reloaded.guestName->value, "Robin");
}

TEST(UserPrefsConfigTest, AStoredAvatarIndexOutsideTheListIsClamped) {
    Tovu::Testing::ScopedGlobal prefs(&Engine::Prefs::UseStore, std::make_shared<Engine::MemoryPrefsStore>(),
                                      nullptr);
    UserPrefsConfig config;
    config.guestIconsIndex->value = 9;
    EXPECT_EQ(config.ClampGuestIconsIndex(4), 3);
    // The corrected index is written back to the setting, not merely returned.
    EXPECT_EQ(config.guestIconsIndex->value, 3);
    config.guestIconsIndex->value = -2;
    EXPECT_EQ(config.ClampGuestIconsIndex(4), 0);
    // No avatars at all still gives index 0.
    EXPECT_EQ(config.ClampGuestIconsIndex(0), 0);
}

TEST(ScreenStateDataTest, SetRaisesAlsoForTheSameNameAndBackSwaps) {
    ScreenStateData screen;
    std::vector<std::pair<std::string, std::string>> changes;
    screen.ScreenChangedEvent.Add(
        [&](const std::string& a, const std::string& b) { changes.emplace_back(a, b); });
    screen.Set("slot");
    screen.Set("slot");
    // Setting the same name again is a full change, so the previous name becomes "slot" too.
    EXPECT_EQ(screen.PreviousValue(), "slot");
    screen.Set("map");
    screen.GotoPreviousState();
    EXPECT_EQ(screen.Value(), "slot");
    EXPECT_EQ(screen.PreviousValue(), "map");
    EXPECT_EQ(changes.back(), (std::pair<std::string, std::string>{"map", "slot"}));
    // Two for "slot", one for "map" and one for going back.
    EXPECT_EQ(changes.size(), 4u);
}

TEST(ClaimableRewardsListModelTest, LookupBySource) {
    Rewards::ClaimableRewardsListModel model;
    EXPECT_EQ(model.GetBySource("spin"), nullptr);
    model.value = {{"t1", {}, "spin"}, {"t2", {}, "build"}, {"t3", {}, "spin"}};
    // "t1" and "t3" share the source, and the earlier entry wins.
    EXPECT_EQ(model.GetBySource("spin")->claimToken, "t1");
    EXPECT_EQ(model.GetAllBySource("spin").size(), 2u);
}

}  // namespace
}  // namespace Tovu::User
