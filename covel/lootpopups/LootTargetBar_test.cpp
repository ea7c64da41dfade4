/*
 * Builds the loot target bar from its template on a bare canvas and checks the title, the amount
 * and the placement. No popup service is involved: each test makes a bar with NewBar, feeds it
 * through SetData and reads the texts back by part name. The text table starts empty, so the
 * authored title is the format until a test loads another.
 */
#include "covel/lootpopups/LootTargetBar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/testing/ScopedGlobal.h"
#include "core/testing/TestLogCapture.h"
#include "covel/lootpopups/LootPopupTemplates.h"
#include "covel/lootpopups/LootPopupsTestSupport.h"
#include "engine/device/Culture.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {
namespace {

using Testing::TextOf;

class LootTargetBarTest : public ::testing::Test {
protected:
    LootTargetBarTest() {
        h.scene();
        Engine::SceneManager::BuildScope build;
        canvas = Engine::UiFactory::CreateCanvas("ScreenCanvas");
    }

    LootTargetBar* NewBar() {
        LootTargetBar* bar = BuildLootTargetBar(canvas->transform(), texts);
        h.Tick();
        return bar;
    }
    std::string Title(LootTargetBar* bar) const { return TextOf(bar, LootPopupNames::TargetTitle); }
    std::string Amount(LootTargetBar* bar) const { return TextOf(bar, LootPopupNames::TargetLootAmount); }

    // Declared first, so it is set up before the other members and destroyed after them.
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    Engine::Canvas* canvas = nullptr;
    std::shared_ptr<Dictionary::DictionaryConfig> texts = std::make_shared<Dictionary::DictionaryConfig>();
};

TEST_F(LootTargetBarTest, TheTitleNamesThePlayerInUpperCase) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // The names reach different branches of the upper-casing: ë drops by 0x20, ž (U+017E) and ł
    // (U+0142) are even code points whose capitals lie one below, έ (U+03AD) drops by 0x25 to
    // U+0388, and the final ς becomes Σ.
    const Case cases[] = {
        {"mira", "RAID MIRA'S COVEL!"},
        {"Jean-Luc 2", "RAID JEAN-LUC 2'S COVEL!"},
        {"Zoë Ünal", "RAID ZOË ÜNAL'S COVEL!"},
        {"žofia łuk", "RAID ŽOFIA ŁUK'S COVEL!"},
        {"иван", "RAID ИВАН'S COVEL!"},
        {"αλέξης", "RAID ΑΛΈΞΗΣ'S COVEL!"},
        {"דנה", "RAID דנה'S COVEL!"},  // no case: as it is
        {"", "RAID 'S COVEL!"},
    };
    // One bar serves every case, which also shows that each title is made from the kept format and
    // not from the title before it.
    LootTargetBar* bar = NewBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->SetData("", c.name, 0);
        EXPECT_EQ(Title(bar), c.shown);
    }
}

TEST_F(LootTargetBarTest, UpperCaseDoesNotDependOnTheFormattingCulture) {
    // Turkish is the telling culture: its own rules turn i into a dotted İ, while the title must
    // show a plain I.
    Engine::Culture turkish;
    turkish.name = "tr-TR";
    turkish.groupSeparator = ".";
    turkish.decimalSeparator = ",";
    Tovu::Testing::ScopedGlobal<const Engine::Culture&> culture(&Engine::Culture::Use, turkish,
                                                                Engine::Culture::EnUs());
    LootTargetBar* bar = NewBar();
    bar->SetData("", "istanbul", 1234567);
    EXPECT_EQ(Title(bar), "RAID ISTANBUL'S COVEL!");
    EXPECT_EQ(Amount(bar), "1.234.567");  // the digit groups do follow the culture
}

TEST_F(LootTargetBarTest, TheAmountShowsWithDigitGroups) {
    struct Case {
        std::int64_t amount;
        const char* shown;
    };
    // 999 and 1000 sit on either side of the first separator, and nine billion does not fit in 32
    // bits.
    const Case cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {9000000000LL, "9,000,000,000"}};
    LootTargetBar* bar = NewBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        bar->SetData("", "Mira", c.amount);
        EXPECT_EQ(Amount(bar), c.shown);
    }
}

TEST_F(LootTargetBarTest, TheTextTableGivesTheTitleWhenItHasIt) {
    LootTargetBar* bar = NewBar();
    // Texts that arrive after the bar was made still count.
    ASSERT_TRUE(texts->LoadFromJson(R"({"items": [{"id": "CovelAndMap", "items": [
        {"key": "loot_target_title", "value": "Raid on {0}"}]}]})"));
    bar->SetData("", "mira", 5);
    // Only the name is put in upper case; the words of the format stay as the table has them.
    EXPECT_EQ(Title(bar), "Raid on MIRA");
}

TEST_F(LootTargetBarTest, APictureThatCannotLoadLeavesTheBarAsItIs) {
    LootTargetBar* bar = NewBar();
    bar->SetData("https://pictures.test/p/mira.png", "Mira", 10);
    // Gives the load time to fail; a .test host is reserved and has no public address.
    h.RunFor(0.5);
    EXPECT_EQ(Title(bar), "RAID MIRA'S COVEL!");
    EXPECT_TRUE(capture.Console(Engine::LogType::Error).empty());
    EXPECT_TRUE(capture.Console(Engine::LogType::Exception).empty());
}

// Under the game's own top bar, whose band of counters (80 px) stays over the loot screen.
TEST_F(LootTargetBarTest, TheBarFitsTheTopOfTheScreenUnderTheGamesTopBar) {
    LootTargetBar* bar = NewBar();
    const Engine::Vec2 size = bar->gameObject()->rectTransform()->sizeDelta();
    EXPECT_FLOAT_EQ(size.x, 540);
    EXPECT_FLOAT_EQ(size.y, 120);
    const Engine::Rect screen = canvas->gameObject()->rectTransform()->WorldRect();
    const Engine::Rect placed = bar->gameObject()->rectTransform()->WorldRect();
    EXPECT_NEAR(placed.center().x, screen.center().x, 0.5f);
    // Y grows upwards, so the bar's top edge must lie 80 to 100 units below the top of the screen.
    EXPECT_LE(placed.yMax(), screen.yMax() - 80);
    EXPECT_GE(placed.yMax(), screen.yMax() - 100);
    // SetData skips a reference that is not set, so a part the builder forgot would otherwise just
    // stay unfilled.
    EXPECT_NE(bar->profileImage.Get(), nullptr);
    EXPECT_NE(bar->title.Get(), nullptr);
    EXPECT_NE(bar->lootAmountText.Get(), nullptr);
}

}  // namespace
}  // namespace Tovu::Covel
