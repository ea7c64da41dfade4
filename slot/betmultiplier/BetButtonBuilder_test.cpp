/*
 * Builds the button on a test canvas and checks the object tree, the art, the source of the bet
 * steps and the starting step. The fixture supplies the player values and a scripted configuration
 * service, and each test changes the wiring, the assets or the remote value before it calls
 * BuildBetButton. Since the controller wakes during that call, such changes must come first to
 * have an effect.
 */
#include "slot/betmultiplier/BetButtonBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "core/views/BetMultiplierRibbon.h"
#include "core/widgets/InfoBubble.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/scene/Destroy.h"
#include "engine/testing/CanvasFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "server/config/IConfigService.h"
#include "server/testing/ScriptedConfigService.h"

namespace Tovu::Slot {
namespace {

using Engine::Vec2;

// Leaves config, isSuperBetOn, didSeeMultiBet and ribbonParent unset, so the tests run on the
// builder's own defaults unless they fill them in.
class BetButtonBuilderTest : public Engine::CanvasFixture {
protected:
    BetButtonBuilderTest() {
        ::Tovu::Services::ServiceLocator::Current()->Register<::Tovu::Services::IConfigService>(remote);
        // A cap of 10 and a balance of 600 leave room for the x2 and x3 steps used below, so
        // neither limit sends a press back to the first step.
        wiring.betMaxStep = std::make_shared<Core::IntVar>(10);
        wiring.spinConfig = std::make_shared<User::SpinConfig>();
        wiring.spinConfig->value.balance = 600;
        wiring.betMultiplier = std::make_shared<Core::IntVar>(1);
        wiring.isSpinning = std::make_shared<Core::BoolVar>(false);
        wiring.autoSpin = std::make_shared<Core::BoolVar>(false);
    }

    // The log capture sets up a fresh service locator, so it has to exist before the constructor
    // body registers the configuration service.
    Testing::TestLogCapture log;
    std::shared_ptr<Testing::ScriptedConfigService> remote =
        std::make_shared<Testing::ScriptedConfigService>();
    BetButtonWiring wiring;
};

TEST_F(BetButtonBuilderTest, TheTreeOfTheButtonItsLabelBadgeTooltipAndRibbon) {
    Engine::RectTransform* screen =
        Engine::UiFactory::CreateRect("SlotScreen", canvas->transform(), Vec2(540, 960));
    wiring.ribbonParent = screen;
    BetButton bet = BuildBetButton(screen, wiring);

    Engine::GameObject* button = bet.button->gameObject();
    EXPECT_EQ(button->name(), "MultiBetButton");
    EXPECT_EQ(screen->Find("MultiBetButton"), button->transform());
    EXPECT_EQ(button->GetComponent<BetMultiplierController>(), bet.controller);
    EXPECT_NE(button->GetComponent<Engine::CanvasGroup>(), nullptr);
    EXPECT_EQ(button->GetComponent<Engine::Image>()->sprite(), nullptr) << "no art: a plain box";

    EXPECT_EQ(bet.label->gameObject()->name(), "MultiplierText");
    EXPECT_EQ(bet.label->transform()->parent(), button->transform());
    EXPECT_EQ(bet.label->text, "bet##1");
    const std::string shown = bet.label->GetComponent<Engine::Text>()->text();
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // "begins with" check.
    EXPECT_EQ(shown.rfind("bet<size=", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 1), "1") << "the marker is the inline icon, the multiplier follows";

    EXPECT_EQ(bet.superBetImage->name(), "SuperBet");
    EXPECT_EQ(bet.superBetImage->transform()->parent(), button->transform());
    EXPECT_EQ(bet.superBetTooltip->gameObject()->name(), "SuperBetTooltip");
    EXPECT_EQ(bet.superBetTooltip->infoBubble->autoCloseTime, 0);

    EXPECT_EQ(bet.allWinsRibbon->gameObject()->name(), "AllWinsRibbon");
    EXPECT_EQ(bet.allWinsRibbon->transform()->parent(), screen);
    EXPECT_FALSE(bet.allWinsRibbon->gameObject()->activeSelf());
    // The argument includes inactive objects; the ribbon is still hidden here and its text would
    // not be found otherwise.
    auto* ribbonValue = bet.allWinsRibbon->GetComponentInChildren<Core::UI::BetMultiplierRibbon>(true);
    ASSERT_NE(ribbonValue, nullptr);
    // Compares the pointers: the ribbon must watch the very variable that the button writes.
    EXPECT_EQ(ribbonValue->data, wiring.betMultiplier);
    EXPECT_TRUE(failures.empty());
}

TEST_F(BetButtonBuilderTest, TheButtonWearsTheBetArtWhenItShips) {
    auto art = Engine::Sprite::Placeholder("Bet", Vec2(192, 112));
    // The path has to equal the builder's kBetButtonArt, and the sprite must be registered before
    // the build looks it up.
    Engine::AssetDatabase::Shared().Register("Art/Buttons/Bet", art);
    BetButton bet = BuildBetButton(canvas->transform(), wiring);
    EXPECT_EQ(bet.button->GetComponent<Engine::Image>()->sprite(), art);
}

TEST_F(BetButtonBuilderTest, WithoutAConfigurationTheButtonReadsTheRemoteOrTheBuiltInSteps) {
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    BetButton bet = BuildBetButton(canvas->transform(), wiring);
    ASSERT_FALSE(bet.controller->betMultiplierConfigData.betSteps.empty());
    EXPECT_EQ(bet.controller->betMultiplierConfigData.betSteps.front().betMultiplier, 1);
    // Destruction is completed by the tick, so the old controller is gone from the shared
    // variables before the next button is built.
    Engine::Destroy(bet.button->gameObject());
    h.Tick();

    remote->values["bet_steps"] =
        R"({"superBetMultiplier": 3, "betSteps": [{"minSpins": 0, "betMultiplier": 1},
            {"minSpins": 0, "betMultiplier": 3}]})";
    bet = BuildBetButton(canvas->transform(), wiring);
    EXPECT_EQ(bet.controller->betMultiplierConfigData.superBetMultiplier, 3);
    // With 600 spins the x3 step reaches the super bet level of 3, so super bet is on from waking
    // and lastMaxBet is 3. The press may then go from x1 to x3; with super bet off, 3 >= 3 would
    // have sent it back to x1.
    bet.button->Press();
    EXPECT_EQ(wiring.betMultiplier->value, 3);
}

TEST_F(BetButtonBuilderTest, ANewButtonStartsAgainAtTheFirstStep) {
    // A level of 50 keeps super bet off, and x2 lies below it, so one press is enough to leave the
    // first step.
    remote->values["bet_steps"] =
        R"({"superBetMultiplier": 50, "betSteps": [{"minSpins": 0, "betMultiplier": 1},
            {"minSpins": 0, "betMultiplier": 2}]})";
    BetButton first = BuildBetButton(canvas->transform(), wiring);
    first.button->Press();
    ASSERT_EQ(wiring.betMultiplier->value, 2);
    Engine::Destroy(first.button->gameObject());
    h.Tick();
    BetButton second = BuildBetButton(canvas->transform(), wiring);
    // The shared variable outlives the first button and still held 2; the second controller writes
    // 1 over it on waking.
    EXPECT_EQ(wiring.betMultiplier->value, 1);
    EXPECT_EQ(second.controller->currentBetStepIndex, 0);
}

}  // namespace
}  // namespace Tovu::Slot
