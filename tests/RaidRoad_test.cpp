// Attacks and loot raids in one process against the local server, on the game's own screens: a spin the
// server turns into an attack (plain, against a shield, super) or a loot (plain, super) goes to its screen, a
// player's presses play it out, the summary popup matching the server's outcome shows, and the player is
// back on the slot with the server's balance.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "core/popups/IPopupService.h"
#include "core/services/ServiceLocator.h"
#include "core/variables/CounterVar.h"
#include "covel/attackpopups/BlockAttackSummaryPopup.h"
#include "covel/attackpopups/RegularAttackSummaryPopup.h"
#include "covel/attackpopups/SuperAttackSummaryPopup.h"
#include "covel/lootpopups/RegularLootSummaryPopup.h"
#include "covel/lootpopups/SuperLootSummaryPopup.h"
#include "engine/scene/Find.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "server/api/ApiService.h"
#include "server/shared/SharedAssets.h"
#include "slot/controller/SlotController.h"
#include "tests/GameSessionTest.h"

namespace Tovu::App {
namespace {

using Services::SharedAssets;

class RaidRoadTest : public GameSessionTest {
protected:
    void ConfigureServer(TestServer::Server::Options& options) override {
        options.bundlesDir = (GameSetup::ResourcesDir() / "bundles").string();
        options.configPatch = patch_;
    }

    // Presses the first shown, pressable button whose name starts with `prefix`.
    static bool Press(const std::string& prefix) {
        for (Engine::Button* button : Engine::FindObjectsOfType<Engine::Button>()) {
            if (button->gameObject()->name().rfind(prefix, 0) == 0 && button->interactable()) {
                button->Press();
                return true;
            }
        }
        return false;
    }
    static std::string Screen() { return SharedAssets::ScreenState()->Value(); }
    // Plays frames until such a button shows and has been pressed once.
    static bool PressWhenShown(Start& start, const std::string& prefix) {
        bool pressed = false;
        return start.RunUntil([&] { return pressed = pressed || Press(prefix); }, 30);
    }
    template <class T>
    static bool Open() {
        auto popups = Services::ServiceLocator::TryGetS<Services::IPopupService>();
        return popups != nullptr && popups->IsOpen<T>();
    }
    static bool SlotIdle() {
        const auto* slot = Engine::FindObjectOfType<Slot::SlotController>();
        auto popups = Services::ServiceLocator::TryGetS<Services::IPopupService>();
        return slot != nullptr && slot->isActiveAndEnabled() && !slot->SpinningOrAutoSpin() &&
               !(slot->pendingActionsCount && slot->pendingActionsCount->value > 0) && popups != nullptr &&
               popups->OpenPopups().empty();
    }

    void SignIn(Start& start) {
        ASSERT_TRUE(start.RunUntil([&] { return start.InGame() && start.presses->done() && SlotIdle(); }, 40))
            << "the guest never reached an idle slot";
        uid_ = start.platform->auth()->currentUser()->uid;
    }
    std::string NextTarget(const char* member) {
        const auto player =
            nlohmann::json::parse(TestControl("player", nlohmann::json{{"uid", uid_}}.dump()));
        return player["player"].value(member, std::string());
    }

    // Spins once with the next outcome forced, and waits for the feature's screen.
    void SpinInto(Start& start, const std::string& outcome, const std::string& screen,
                  const std::vector<int>& lootIndices = {}) {
        TestControl("spin", nlohmann::json{{"outcomes", {outcome}}, {"lootIndices", lootIndices}}.dump());
        ASSERT_TRUE(Press("SpinButton"));
        ASSERT_TRUE(start.RunUntil([&] { return Screen() == screen; }, 20)) << "screen " << Screen();
    }
    // Closes the summary once its buttons show, and waits for the slot with the server's gold.
    void CloseSummaryAndReturn(Start& start) {
        ASSERT_TRUE(PressWhenShown(start, "CloseButton")) << "the summary never closed";
        ASSERT_TRUE(start.RunUntil([&] { return Screen() == "slot" && SlotIdle(); }, 30))
            << "never back on an idle slot, screen " << Screen();
        EXPECT_EQ(SharedAssets::User()->gold->value, ServerBalances(*server_, uid_).gold);
    }

    template <class Summary>
    void Attack(Start& start) {
        ASSERT_NO_FATAL_FAILURE(SpinInto(start, "attack", "attack"));
        ASSERT_TRUE(PressWhenShown(start, "AttackTargetButton_")) << "no target button, screen " << Screen();
        ASSERT_TRUE(start.RunUntil([&] { return Open<Summary>(); }, 20)) << "not the expected summary";
        ASSERT_NO_FATAL_FAILURE(CloseSummaryAndReturn(start));
    }

    std::string patch_ = "{}";
    std::string uid_;
};

TEST_F(RaidRoadTest, PlainAndShieldedAttacksAndALootPlayOutOnTheirScreensAndPayTheServersGold) {
    Start start(server_->BaseUrl(), dataDir_, device_, {"GuestButton", "GuestButton", "TapToCollectButton"});
    ASSERT_NO_FATAL_FAILURE(SignIn(start));

    const std::int64_t before = SharedAssets::User()->gold->value;
    ASSERT_NO_FATAL_FAILURE(Attack<Covel::RegularAttackSummaryPopup>(start));
    EXPECT_GT(SharedAssets::User()->gold->value, before) << "the attack paid nothing";

    TestControl("defense", nlohmann::json{{"uid", NextTarget("nextAttackUid")}, {"shields", 1}}.dump());
    ASSERT_NO_FATAL_FAILURE(Attack<Covel::BlockAttackSummaryPopup>(start));

    const std::int64_t beforeLoot = SharedAssets::User()->gold->value;
    ASSERT_NO_FATAL_FAILURE(SpinInto(start, "loot", "loot", {1}));
    ASSERT_TRUE(PressWhenShown(start, "LootSpinButton")) << "no spin button";
    ASSERT_TRUE(start.RunUntil(
        [&] { return Open<Covel::RegularLootSummaryPopup>() || Open<Covel::SuperLootSummaryPopup>(); }, 20))
        << "no loot summary";
    ASSERT_NO_FATAL_FAILURE(CloseSummaryAndReturn(start));
    EXPECT_GT(SharedAssets::User()->gold->value, beforeLoot) << "the loot paid nothing";
}

class SuperRaidRoadTest : public RaidRoadTest {
protected:
    // Pets that fill on their first charge: every attack and loot is a super one.
    void ConfigureServer(TestServer::Server::Options& options) override {
        patch_ = R"({"player": {"petMax": {"attack": 1, "loot": 1, "defense": 5}}})";
        RaidRoadTest::ConfigureServer(options);
    }
};

TEST_F(SuperRaidRoadTest, ASuperAttackAndASuperLootWhoseSpinsAllPayPlayOut) {
    Start start(server_->BaseUrl(), dataDir_, device_, {"GuestButton", "GuestButton", "TapToCollectButton"});
    ASSERT_NO_FATAL_FAILURE(SignIn(start));

    ASSERT_NO_FATAL_FAILURE(Attack<Covel::SuperAttackSummaryPopup>(start));

    const std::int64_t before = SharedAssets::User()->gold->value;
    ASSERT_NO_FATAL_FAILURE(SpinInto(start, "loot", "loot", {1, 2, 3}));
    int spins = 0;
    ASSERT_TRUE(start.RunUntil(
        [&] {
            spins += Press("LootSpinButton") ? 1 : 0;
            return Open<Covel::SuperLootSummaryPopup>();
        },
        60))
        << "no super loot summary after " << spins << " spins";
    EXPECT_GT(spins, 1) << "a super loot gives several spins";
    ASSERT_NO_FATAL_FAILURE(CloseSummaryAndReturn(start));
    EXPECT_GT(SharedAssets::User()->gold->value, before);
}

}  // namespace
}  // namespace Tovu::App
