// The reel anticipation service: suspense classes, the drawing rule, the remote table, asset picking and the
// fallbacks for gaps in the data.
#include "slot/anticipation/ReelsAnticipationService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/data/MemoryResourceProvider.h"
#include "server/testing/ScriptedConfigService.h"

namespace Tovu::Slot::Anticipation {
namespace {

using Engine::LogType;
using R = AnticipationSlotResultType;
using Table = SlotResultToAnticipationMap::Table;

// Three reels are enough for CoversEveryReel, and a smaller number makes an asset the service has
// to turn down. Each reel gets its own config in its default state.
std::shared_ptr<SlotAnticipationData> MakeData(const std::string& name, std::size_t reels = 3) {
    auto data = std::make_shared<SlotAnticipationData>();
    data->set_name(name);
    for (std::size_t i = 0; i < reels; ++i) {
        data->reelsAnticiptionConfigs.push_back(std::make_shared<ReelsAnticipationConfig>());
    }
    return data;
}

// The given table also becomes the built-in one, as it does after loading, so a test that sends a
// remote table has something to fall back on. No random source is set, so tests that depend on the
// sequence call SetRandom themselves.
std::shared_ptr<ReelsAnticipationService> MakeService(Table table) {
    auto service = std::make_shared<ReelsAnticipationService>();
    service->slotResultToAnticipationMap = std::make_shared<SlotResultToAnticipationMap>();
    service->slotResultToAnticipationMap->slotResultToAnticipationMap = std::move(table);
    service->KeepBuiltInTable();
    return service;
}

// Leaving out the second argument gives a result with no reels at all, which is a different input
// from an empty list. The cases below try both.
SpinResult Result(std::string type, std::optional<std::vector<std::string>> reels = std::nullopt) {
    SpinResult result;
    result.type = std::move(type);
    result.reels = std::move(reels);
    return result;
}

// ---- Suspense classes.

TEST(ReelsAnticipationServiceTest, SortsResultsIntoSuspenseClasses) {
    struct Case {
        SpinResult result;
        R expected;
    };
    // Holds gold and no leading pair, so under the type "none" it would be a SmallWin. The cases
    // that use it therefore show that their type decides without the reels.
    const std::vector<std::string> plain = {"gold", "loot", "spins"};
    const std::vector<Case> cases = {
        {Result("attack", plain), R::SpecialWin},
        {Result("loot", plain), R::SpecialWin},
        {Result("spins", plain), R::SpecialWin},
        {Result("gold", plain), R::Win},
        {Result("big_gold", plain), R::Win},
        {Result("defense", plain), R::Win},
        {Result("none", {{"attack", "attack", "gold"}}), R::NearHit},
        {Result("none", {{"loot", "loot", "defense"}}), R::NearHit},
        {Result("none", {{"spins", "spins", "spins"}}), R::NearHit},
        {Result("none", {{"gold", "spins", "loot"}}), R::SmallWin},
        {Result("none", {{"loot", "spins", "big_gold"}}), R::SmallWin},
        {Result("none", {{"gold", "gold", "loot"}}), R::SmallWin},  // a pair of gold is no near hit
        {Result("none", {{"defense", "defense", "loot"}}), R::Nothing},
        {Result("none", {{"attack", "loot", "attack"}}), R::Nothing},  // only the first two reels count
        {Result("challenge", {{"attack", "attack", "gold"}}), R::Nothing},
        {Result("", plain), R::Nothing},
        {Result("ATTACK", plain), R::Nothing},  // types compare exactly
        // Results a faulty reply could bring: no reels, or too few for a pair.
        {Result("none"), R::Nothing},
        {Result("none", std::vector<std::string>{}), R::Nothing},
        {Result("none", {{"attack"}}), R::Nothing},
        {Result("none", {{"gold"}}), R::SmallWin},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(ReelsAnticipationService::SpinResultToAnticipationType(cases[i].result), cases[i].expected)
            << "case " << i << " (" << cases[i].result.type << ")";
    }
}

// ---- The drawing rule.

TEST(ReelsAnticipationServiceTest, PicksTheFirstIndexWhoseRunningTotalReachesTheDraw) {
    struct Case {
        std::vector<std::int32_t> shares;
        int draw;
        int expected;
    };
    // The draws sit on both sides of each border, where a comparison with "greater" in place of
    // "at least" would show. With 30, 30 a draw of 30 still belongs to index 0 and 31 is the first
    // for index 1. With 20, 20, 10, 50 the borders lie at 20, 40 and 50.
    const std::vector<Case> cases = {
        {{0, 0, 100}, 0, 0},  // a draw of 0 picks index 0 even with a share of 0
        {{0, 0, 100}, 1, 2},
        {{0, 0, 100}, 100, 2},
        {{30, 30}, 0, 0},
        {{30, 30}, 30, 0},
        {{30, 30}, 31, 1},
        {{30, 30}, 60, 1},
        {{30, 30}, 61, 1},  // the rest falls to the last
        {{30, 30}, 100, 1},
        {{50}, 0, 0},
        {{50}, 51, 0},
        {{50}, 100, 0},
        {{20, 20, 10, 50, 0, 0}, 20, 0},
        {{20, 20, 10, 50, 0, 0}, 21, 1},
        {{20, 20, 10, 50, 0, 0}, 50, 2},
        {{20, 20, 10, 50, 0, 0}, 51, 3},
        {{20, 20, 10, 50, 0, 0}, 100, 3},  // a zero share after the total is reached never wins
        {{0, 0, 0, 100, 0, 0}, 0, 0},
        {{0, 0, 0, 100, 0, 0}, 1, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReelsAnticipationService::PickIndex(c.shares, c.draw), c.expected)
            << "draw " << c.draw << " over " << c.shares.size() << " shares starting " << c.shares[0];
    }
}

// Goes through all possible draws once, so the counts are exact and need no random source. With
// 20, 30, 50 index 0 takes the draws 0 to 20, index 1 takes 21 to 50 and index 2 takes 51 to 100.
TEST(ReelsAnticipationServiceTest, EachIndexTakesItsShareOfTheHundredAndOneDraws) {
    struct Case {
        std::vector<std::int32_t> shares;
        std::vector<int> counts;
    };
    const std::vector<Case> cases = {
        {{20, 30, 50}, {21, 30, 50}},  // index 0 takes its share plus the draw of 0
        {{0, 40, 60}, {1, 40, 60}},   {{10, 10, 10}, {11, 10, 80}},  // short of 100: the rest to the last
        {{100, 0, 0}, {101, 0, 0}},   {{0, 0, 0}, {1, 0, 100}},
    };
    for (const Case& c : cases) {
        std::vector<int> counts(c.shares.size(), 0);
        for (int draw = 0; draw <= 100; ++draw) {
            ++counts[static_cast<std::size_t>(ReelsAnticipationService::PickIndex(c.shares, draw))];
        }
        EXPECT_EQ(counts, c.counts);
    }
}

TEST(ReelsAnticipationServiceTest, HugeRemoteSharesDoNotOverflowTheRunningTotal) {
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // Summed in 32 bits these would wrap negative and move the draw onto a later index.
    EXPECT_EQ(ReelsAnticipationService::PickIndex({max, max, max}, 100), 0);
    // A negative share lowers the total: -50 misses the draw, then adding the largest 32-bit
    // number carries it far past 100 at index 1.
    EXPECT_EQ(ReelsAnticipationService::PickIndex({-50, max, 0}, 100), 1);
    // The totals are -50 and -30 here. Neither reaches 100, so the last index takes the draw
    // although its share is 0.
    EXPECT_EQ(ReelsAnticipationService::PickIndex({-50, 20, 0}, 100), 2);
}

TEST(ReelsAnticipationServiceTest, DrawsFollowTheTableWithASeededRandom) {
    Testing::TestLogCapture capture;
    // The shares of Win can give only two styles: index 0 for a draw of 0 and index 2 for the
    // draws 1 to 100. Nothing has a single share, so each draw gives index 0.
    auto service = MakeService({{R::Win, {0, 0, 100}}, {R::Nothing, {50}}});
    // The service keeps only a pointer to the random source, so this object has to live as long as
    // draws are made with it.
    Engine::Random random(7);
    service->SetRandom(random);
    std::map<AnticipationType, int> win;
    for (int i = 0; i < 1010; ++i) {
        ++win[service->DrawAnticipationType(R::Win)];
        EXPECT_EQ(service->DrawAnticipationType(R::Nothing), AnticipationType::Slow);
    }
    // Slow only on a draw of 0 (about 1 in 101), Dramatic otherwise; nothing else.
    EXPECT_EQ(win.size(), 2u);
    // About 10 of the 1010 draws should be 0. The bounds leave wide room around that, and the
    // fixed seed keeps the outcome the same from run to run.
    EXPECT_GT(win[AnticipationType::Slow], 0);
    EXPECT_LT(win[AnticipationType::Slow], 40);
    EXPECT_EQ(win[AnticipationType::Slow] + win[AnticipationType::Dramatic], 1010);

    // The same seed gives the same sequence.
    Engine::Random again(7);
    service->SetRandom(again);
    std::map<AnticipationType, int> replay;
    for (int i = 0; i < 1010; ++i) {
        ++replay[service->DrawAnticipationType(R::Win)];
        // The style is not needed, but the draw uses up a random number as it did in the first
        // loop. Without this call the Win draws would see other numbers and the two counts could
        // differ.
        service->DrawAnticipationType(R::Nothing);
    }
    EXPECT_EQ(replay, win);
    EXPECT_TRUE(capture.Console(LogType::Error).empty());
}

// ---- Picking the asset.

TEST(ReelsAnticipationServiceTest, PicksEveryAssetOfAStyleUniformlyAndRepeatablyForASeed) {
    Testing::TestLogCapture capture;
    // The table matters only in the second half of the test. The picks in the first half name the
    // style directly and skip the draw.
    auto service = MakeService({{R::SpecialWin, {0, 100}}});
    const auto a = MakeData("A");
    const auto b = MakeData("B");
    const auto c = MakeData("C");
    service->typeToDataMap[AnticipationType::Slower] = {a, b, c};

    // Each call starts a new random source from the seed, so that two runs can be compared. The
    // service points to this local object only while the lambda runs, so another source must be
    // set before the next use, as the code below does.
    auto pick = [&](std::uint32_t seed) {
        Engine::Random random(seed);
        service->SetRandom(random);
        std::vector<std::string> names;
        for (int i = 0; i < 300; ++i) {
            names.push_back(service->GetDataFromAnticipationType(AnticipationType::Slower)->name());
        }
        return names;
    };
    const std::vector<std::string> first = pick(42);
    EXPECT_EQ(pick(42), first);
    // Over 300 picks from three assets, two seeds have practically no chance of giving the same
    // list.
    EXPECT_NE(pick(43), first);
    std::map<std::string, int> counts;
    for (const auto& name : first) {
        ++counts[name];
    }
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [name, count] : counts) {
        // An even choice gives each asset about 100 of the 300 picks, so a count above 60 allows
        // for chance but not for an asset that is clearly disadvantaged.
        EXPECT_GT(count, 60) << name;
    }

    // Through the result: "spins" is SpecialWin, whose draws give Slower unless the draw is 0.
    Engine::Random random(5);
    service->SetRandom(random);
    const auto d = MakeData("D");
    // A draw of 0 leads to Slow, so this style needs an asset too. Without one the service would
    // write an error line and the last check would fail.
    service->typeToDataMap[AnticipationType::Slow] = {d};
    int slower = 0;
    for (int i = 0; i < 200; ++i) {
        const auto data = service->GetAnticipationDataFromSpinResult(Result("spins", {{"a", "b", "c"}}));
        ASSERT_NE(data, nullptr);
        // Anything other than D came from the three assets of Slower. Around 2 of the 200 draws
        // should be 0, so more than 180 is a loose bound.
        slower += data != d ? 1 : 0;
    }
    EXPECT_GT(slower, 180);
    EXPECT_TRUE(capture.Console(LogType::Error).empty());
}

// ---- Gaps in the data.

TEST(ReelsAnticipationServiceTest, AStyleWithoutUsableAssetsGivesTheDefaultAsset) {
    Testing::TestLogCapture capture;
    // The empty table has no effect in this test, because the styles are asked for directly and no
    // class is drawn from.
    auto service = MakeService({});
    Engine::Random random(1);
    service->SetRandom(random);
    const auto fallback = MakeData("Default");
    service->defaultAnticipationData = fallback;
    // Every style gets a different gap: no assets, a null asset, an asset for only two reels, and
    // one with a hole in the middle. None and the number 9 have no entry in the map at all.
    service->typeToDataMap[AnticipationType::Slow] = {};
    service->typeToDataMap[AnticipationType::Fast] = {nullptr};
    service->typeToDataMap[AnticipationType::Dramatic] = {MakeData("TwoReels", 2)};
    auto holed = MakeData("Holed");
    holed->reelsAnticiptionConfigs[1] = nullptr;
    service->typeToDataMap[AnticipationType::Slower] = {holed};

    for (AnticipationType style :
         {AnticipationType::Slow, AnticipationType::Fast, AnticipationType::Dramatic,
          AnticipationType::Slower, AnticipationType::None, static_cast<AnticipationType>(9)}) {
        // Cleared for each style, so the count shows that every gap is reported by a line of its
        // own.
        capture.Clear();
        EXPECT_EQ(service->GetDataFromAnticipationType(style), fallback) << static_cast<int>(style);
        EXPECT_EQ(capture.Console(LogType::Error).size(), 1u) << static_cast<int>(style);
    }
}

TEST(ReelsAnticipationServiceTest, WithoutAUsableDefaultThePlainStopSettingsServe) {
    Testing::TestLogCapture capture;
    auto service = MakeService({});
    // Covers one reel only, so Fallback has to reject it and go on to the plain settings.
    service->defaultAnticipationData = MakeData("TooShort", 1);
    const auto plain = service->GetDataFromAnticipationType(AnticipationType::Fast);
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(plain->CoversEveryReel());
    EXPECT_EQ(plain->reelsAnticiptionConfigs[2]->data, ReelAnticipationData());
    EXPECT_EQ(service->GetDataFromAnticipationType(AnticipationType::Slow), plain);  // made once
    EXPECT_EQ(service->GetDataFromAnticipationType(AnticipationType::Slow), plain);
    // The first call adds a line for Fast and one for the default, and the second adds one for
    // Slow. The third call repeats a known gap and adds nothing.
    EXPECT_EQ(capture.Console(LogType::Error).size(), 3u);  // two missing styles, one missing default

    // A new table makes the gaps worth a line again.
    Testing::ScriptedConfigService config;
    config.values["anticipation_map"] = R"({"Win": [100]})";
    // The gap lies in the assets and not in the table, yet replacing the table clears the keys of
    // both kinds.
    service->UpdateFromRemoteConfig(config);
    capture.Clear();
    service->GetDataFromAnticipationType(AnticipationType::Slow);
    service->GetDataFromAnticipationType(AnticipationType::Slow);
    // One line for two calls: the style is reported afresh, the second call is silent, and the
    // line about the default does not return because the plain settings already exist.
    EXPECT_EQ(capture.Console(LogType::Error).size(), 1u);
}

TEST(ReelsAnticipationServiceTest, AClassMissingFromTheTableDrawsFromTheBuiltInTable) {
    Testing::TestLogCapture capture;
    // Each class puts its whole weight on a different style, so the style drawn shows which
    // class's built-in shares were used.
    auto service = MakeService({{R::Win, {0, 0, 0, 0, 100}}, {R::NearHit, {0, 0, 100}}});
    Engine::Random random(3);
    service->SetRandom(random);
    Testing::ScriptedConfigService config;
    // Win is left out and NearHit has an empty array. These are the two kinds of gap that must
    // lead to the built-in table.
    config.values["anticipation_map"] = R"({"Nothing": [0, 0, 0, 100], "NearHit": []})";
    service->UpdateFromRemoteConfig(config);
    // Makes sure that the table was really replaced. Otherwise the draws below could come from the
    // current table and would prove nothing about the fallback.
    ASSERT_EQ(service->slotResultToAnticipationMap->Get(R::Win), nullptr);

    int fast = 0;
    int dramatic = 0;
    for (int i = 0; i < 100; ++i) {
        fast += service->DrawAnticipationType(R::Win) == AnticipationType::Fast ? 1 : 0;
        dramatic += service->DrawAnticipationType(R::NearHit) == AnticipationType::Dramatic ? 1 : 0;
    }
    // Only a draw of 0, about one in 101, gives another style, so more than 90 of 100 is a wide
    // margin.
    EXPECT_GT(fast, 90);
    EXPECT_GT(dramatic, 90);
    // One line per class, not one per draw.
    EXPECT_EQ(
        capture.Console(LogType::Error),
        (std::vector<std::string>{"The anticipation table has no percentages for the suspense class Win; "
                                  "the built-in percentages are used",
                                  "The anticipation table has no percentages for the suspense class "
                                  "NearHit; the built-in percentages are used"}));

    // In neither table: the style None, without a draw.
    capture.Clear();
    EXPECT_EQ(service->DrawAnticipationType(R::SpecialWin), AnticipationType::None);
    EXPECT_EQ(
        capture.Console(LogType::Error),
        (std::vector<std::string>{"No anticipation percentages for the suspense class SpecialWin, built "
                                  "in or remote; the style None is used"}));
}

TEST(ReelsAnticipationServiceTest, AnArrayLongerThanTheStylesFallsToTheDefaultAsset) {
    Testing::TestLogCapture capture;
    // The whole weight lies on index 7, beyond the last style. A draw of 0 gives Slow, which has
    // no assets in this service either, so both outcomes must end at the default asset.
    auto service = MakeService({{R::Win, {0, 0, 0, 0, 0, 0, 0, 100}}});
    Engine::Random random(11);
    service->SetRandom(random);
    const auto fallback = MakeData("Default");
    service->defaultAnticipationData = fallback;
    for (int i = 0; i < 50; ++i) {
        const auto data = service->GetDataFromType(R::Win);
        ASSERT_NE(data, nullptr);
        // Holds for each of the 50 results, whichever of the two indexes was drawn, so no draw can
        // hand the reels an unusable asset.
        EXPECT_TRUE(data->CoversEveryReel());
    }
}

// ---- The table from remote configuration.

TEST(ReelsAnticipationServiceTest, AMissingOrEmptyRemoteValueKeepsTheTableWithAnErrorLine) {
    Testing::TestLogCapture capture;
    const Table builtIn = {{R::Win, {20, 80}}, {R::Nothing, {100}}};
    auto service = MakeService(builtIn);
    Testing::ScriptedConfigService
        config;  // "" is what the configuration service gives for a key without a value
    service->UpdateFromRemoteConfig(config);
    // The comparison is with the full table, so a lost class or a changed share would show as well
    // as a replaced table.
    EXPECT_EQ(service->slotResultToAnticipationMap->slotResultToAnticipationMap, builtIn);
    EXPECT_EQ(capture.Console(LogType::Error),
              (std::vector<std::string>{"Cannot get value from remote config for key anticipation_map"}));
}

TEST(ReelsAnticipationServiceTest, AnUnreadableRemoteValueIsLoggedAndTheTableKept) {
    const Table builtIn = {{R::Win, {20, 80}}, {R::Nothing, {100}}};
    // The texts fail in different ways: broken JSON, a root of the wrong kind, an unknown class,
    // and arrays with text, a fraction, a null or a number too large for 32 bits. The last one
    // pairs a readable class with a bad one, and the readable half must not be taken over either.
    for (const std::string text :
         {"{broken", "[1, 2]", "\"text\"", "42", R"({"Win": [1, "2"]})", R"({"Win": 5})",
          R"({"Jackpot": [100]})", R"({"Win": [1.5]})", R"({"Win": [10, null, 90]})",
          R"({"Win": [1, 99999999999]})", R"({"Nothing": [100], "Win": {"a": 1}})"}) {
        Testing::TestLogCapture capture;
        // Every text gets a new service, so a table changed by one case cannot affect the next.
        auto service = MakeService(builtIn);
        Testing::ScriptedConfigService config;
        config.values["anticipation_map"] = text;
        service->UpdateFromRemoteConfig(config);
        EXPECT_EQ(service->slotResultToAnticipationMap->slotResultToAnticipationMap, builtIn) << text;
        // The failure is logged as an exception in addition to the fixed line checked below, and
        // exactly once.
        EXPECT_EQ(capture.Exceptions().size(), 1u) << text;
        const auto errors = capture.Console(LogType::Error);
        ASSERT_FALSE(errors.empty()) << text;
        EXPECT_EQ(errors[0], ReelsAnticipationService::kUnreadableRemoteValueMessage);
        // The outside text is not repeated into the log.
        for (const auto& line : capture.AllRawTexts()) {
            // The word is the unknown class name in one of the texts. For the other texts this
            // check has nothing to find.
            EXPECT_EQ(line.find("Jackpot"), std::string::npos) << line;
        }
    }
}

TEST(ReelsAnticipationServiceTest, ARemoteTableWithoutEntriesKeepsTheTableSilently) {
    const Table builtIn = {{R::Win, {20, 80}}};
    // Three ways to hold no entries: an empty object, a null in place of the table, and a class
    // whose value is null, which counts as left out.
    for (const std::string text : {"{}", "null", R"({"Win": null})"}) {
        Testing::TestLogCapture capture;
        auto service = MakeService(builtIn);
        Testing::ScriptedConfigService config;
        config.values["anticipation_map"] = text;
        service->UpdateFromRemoteConfig(config);
        EXPECT_EQ(service->slotResultToAnticipationMap->slotResultToAnticipationMap, builtIn) << text;
        // The silence is part of the rule and sets this case apart from a missing value, which
        // does write an error line.
        EXPECT_TRUE(capture.Console(LogType::Error).empty()) << text;
        EXPECT_TRUE(capture.CrashLines().empty()) << text;
    }
}

TEST(ReelsAnticipationServiceTest, AValidPartialRemoteTableReplacesTheWholeTable) {
    Testing::TestLogCapture capture;
    // Win and Nothing are absent from the remote table below, while NearHit is in both with
    // different shares, so keeping, merging and replacing would each give a different result.
    const Table builtIn = {{R::Win, {20, 80}}, {R::Nothing, {100}}, {R::NearHit, {0, 0, 100}}};
    auto service = MakeService(builtIn);
    auto config = std::make_shared<Testing::ScriptedConfigService>();
    // Names match regardless of letter case; whole numbers written as 10.0 are whole numbers.
    config->values["anticipation_map"] = R"({"nearhit": [10.0, 90], "SpecialWin": [0, 0, 0, 0, 100, 0]})";
    // Registered in the locator because the update without an argument looks there. The pointer is
    // kept so that the value can be changed between the two updates.
    Services::ServiceLocator::Current()->Register<Services::IConfigService>(config);
    service->UpdateFromRemoteConfig();
    // Win and Nothing are gone and not merged in. NearHit has the remote shares, although its name
    // was written in lower case and its 10 as 10.0.
    const Table expected = {{R::NearHit, {10, 90}}, {R::SpecialWin, {0, 0, 0, 0, 100, 0}}};
    EXPECT_EQ(service->slotResultToAnticipationMap->slotResultToAnticipationMap, expected);
    // The built-in copy still has Win with 20 and 80, which is what a later draw for that class
    // would use.
    EXPECT_EQ(service->builtInTable(), builtIn);
    EXPECT_TRUE(capture.Console(LogType::Error).empty());

    // A second loading sequence replaces it again; the built-in table stays the one loaded with the asset.
    config->values["anticipation_map"] = R"({"Win": [100]})";
    service->UpdateFromRemoteConfig();
    EXPECT_EQ(service->slotResultToAnticipationMap->slotResultToAnticipationMap, (Table{{R::Win, {100}}}));
    EXPECT_EQ(service->builtInTable(), builtIn);
}

TEST(ReelsAnticipationServiceTest, WithoutAConfigurationServiceTheTableStays) {
    Testing::TestLogCapture capture;
    const Table builtIn = {{R::Win, {20, 80}}};
    auto service = MakeService(builtIn);
    service->UpdateFromRemoteConfig();
    // Returning early must leave the current table whole, because the service goes on answering
    // spins with it.
    EXPECT_EQ(service->slotResultToAnticipationMap->slotResultToAnticipationMap, builtIn);
    EXPECT_EQ(capture.Console(LogType::Error).size(), 1u);
}

// ---- The assets.

class ReelsAnticipationAssetTest : public ::testing::Test {
protected:
    // The database is shared by all tests in the process, so whatever an earlier test loaded is
    // dropped first. Registering the kinds again for each test is harmless, since kinds already
    // known are skipped.
    void SetUp() override {
        Engine::AssetDatabase::Shared().Clear();
        RegisterAnticipationAssetTypes();
    }
    // Takes the provider away as well, so that later tests do not read the files of this one.
    void TearDown() override {
        Engine::AssetDatabase::Shared().Clear();
        Engine::AssetDatabase::Shared().SetProvider(nullptr);
    }
    // Each call puts a new, empty store in place. The member keeps hold of it so that the tests
    // can add files after the database has received it.
    void UseMemory() {
        memory_ = std::make_shared<Engine::MemoryResourceProvider>();
        Engine::AssetDatabase::Shared().SetProvider(memory_);
    }
    std::shared_ptr<Engine::MemoryResourceProvider> memory_;
};

TEST_F(ReelsAnticipationAssetTest, TheShippedAssetCoversEveryStyleAndClass) {
    Testing::TestLogCapture capture;
    // Reads the real resource folder, so an edit there that breaks one of the rules below fails
    // this test.
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    const auto service = ReelsAnticipationService::Load();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->name(), "ReelsAnticipationService");
    ASSERT_NE(service->slotResultToAnticipationMap, nullptr);
    for (int c = 0; c < kAnticipationSlotResultTypeCount; ++c) {
        const auto* shares = service->slotResultToAnticipationMap->Get(static_cast<R>(c));
        ASSERT_NE(shares, nullptr) << c;
        // One share per style: a shorter array could never draw the later styles, and a longer one
        // could draw an index that has no style.
        EXPECT_EQ(shares->size(), static_cast<std::size_t>(kAnticipationTypeCount)) << c;
        std::int64_t sum = 0;
        for (auto share : *shares) {
            sum += share;
        }
        // PickIndex does not ask for a sum of 100. With 90 the last style would gain the missing
        // 10 draws, and with more than 100 the later styles would lose some of theirs.
        EXPECT_EQ(sum, 100) << c;
    }
    EXPECT_EQ(service->builtInTable(), service->slotResultToAnticipationMap->slotResultToAnticipationMap);
    for (int s = 0; s < kAnticipationTypeCount; ++s) {
        const auto style = static_cast<AnticipationType>(s);
        // A style without a list would fall back to the default asset at run time with no more
        // than a log line, so the gap is caught here.
        ASSERT_TRUE(service->typeToDataMap.contains(style)) << s;
        for (const auto& data : service->typeToDataMap.at(style)) {
            ASSERT_NE(data, nullptr);
            EXPECT_TRUE(data->CoversEveryReel()) << data->name();
        }
    }
    ASSERT_NE(service->defaultAnticipationData, nullptr);
    EXPECT_TRUE(service->defaultAnticipationData->CoversEveryReel());
    // Reels shared between styles are one asset.
    EXPECT_EQ(service->typeToDataMap.at(AnticipationType::Slow)[0]->reelsAnticiptionConfigs[0],
              service->typeToDataMap.at(AnticipationType::Dramatic)[0]->reelsAnticiptionConfigs[0]);
    const auto& dramatic =
        service->typeToDataMap.at(AnticipationType::Dramatic)[0]->reelsAnticiptionConfigs[2];
    // The last reel of this style has to slow down for real: it follows a time curve with two keys
    // and reaches a time scale below 1.
    EXPECT_TRUE(dramatic->data.useTimescaleCurve);
    EXPECT_EQ(dramatic->data.timeCurve.length(), 2);
    EXPECT_EQ(dramatic->data.easeType, Engine::Ease::OutElastic);
    EXPECT_LT(dramatic->data.anticipationTimeToReach, 1.f);

    Engine::Random random(99);
    service->SetRandom(random);
    // With these reels the types lead to SpecialWin, Win, SmallWin through the gold on the first
    // reel, and twice to Nothing.
    for (const char* type : {"attack", "gold", "none", "challenge", ""}) {
        const auto data =
            service->GetAnticipationDataFromSpinResult(Result(type, {{"gold", "loot", "spins"}}));
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->CoversEveryReel());
    }
    // Besides clean loading this shows that no answer above came from a fallback, since each
    // fallback writes an error line.
    EXPECT_TRUE(capture.Console(LogType::Error).empty());
    EXPECT_TRUE(capture.Console(LogType::Warning).empty());
}

TEST_F(ReelsAnticipationAssetTest, AssetsInPlaceAndByPathKeepTheirReelPositions) {
    Testing::TestLogCapture capture;
    UseMemory();
    memory_->Add("Reels/Quick.json", R"({"$type": "ReelsAnticipationConfig", "data": {"elasticity": 0.2}})");
    memory_->Add(
        "Table.json",
        R"({"$type": "SlotResultToAnticipationMap", "slotResultToAnticipationMap": {"Win": [100]}})");
    // The three reels are given by a good path, a path that leads nowhere, and an asset in place.
    // The last needs no "$type", because the reader already knows which kind belongs there.
    memory_->Add("Styles/Fast.json", R"({"$type": "SlotAnticipationData", "reelsAnticiptionConfigs":
        ["Reels/Quick", "Reels/Missing", {"data": {"endDelay": 0.5, "easeType": 7}}]})");
    // Exercises the other ways to write things: the table as a path, one style under both its name
    // and its number, a style asset that does not exist, and the debug style as a number.
    memory_->Add("ReelsAnticipationService.json", R"({"$type": "ReelsAnticipationService",
        "slotResultToAnticipationMap": "Table",
        "typeToDataMap": {"Fast": ["Styles/Fast", "Styles/Gone"], "4": ["Styles/Fast"]},
        "overrideDebugType": 2, "useOverrideDebugType": true})");
    const auto service = ReelsAnticipationService::Load();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->slotResultToAnticipationMap->slotResultToAnticipationMap, (Table{{R::Win, {100}}}));
    EXPECT_EQ(service->overrideDebugType, AnticipationType::Dramatic);
    EXPECT_TRUE(service->useOverrideDebugType);
    ASSERT_EQ(service->typeToDataMap.size(), 1u);  // "4" is Fast again
    // Either key leaves exactly one asset: the list under "Fast" loses its missing entry and the
    // list under "4" has only one. The count below therefore holds whichever of the two lists was
    // kept.
    const auto& fast = service->typeToDataMap.at(AnticipationType::Fast);
    ASSERT_EQ(fast.size(), 1u);  // the missing style asset is left out of the list
    const auto& configs = fast[0]->reelsAnticiptionConfigs;
    ASSERT_EQ(configs.size(), 3u);  // the missing reel keeps its place
    ASSERT_NE(configs[0], nullptr);
    ASSERT_NE(configs[2], nullptr);
    EXPECT_FLOAT_EQ(configs[0]->data.elasticity, 0.2f);
    EXPECT_EQ(configs[1], nullptr);
    EXPECT_FLOAT_EQ(configs[2]->data.endDelay, 0.5f);
    // The file gives the ease as the number 7, which is taken as the value of the enum.
    EXPECT_EQ(configs[2]->data.easeType, Engine::Ease::InOutQuad);
    // The null on the middle reel makes the asset incomplete although the other two reels were
    // read properly.
    EXPECT_FALSE(fast[0]->CoversEveryReel());
    EXPECT_FALSE(capture.Console(LogType::Error).empty());

    // The incomplete asset is never handed to the reels.
    const auto data = service->GetDataFromAnticipationType(AnticipationType::Fast);
    ASSERT_NE(data, nullptr);
    // The file names no default asset, so these are the plain settings.
    EXPECT_TRUE(data->CoversEveryReel());
}

TEST_F(ReelsAnticipationAssetTest, AMissingOrBrokenServiceAssetStillAnswers) {
    // One round without a file, one with an unknown style name, and one with a number where a path
    // or a table is expected. After each of them Load has to return its empty service.
    for (const std::string file :
         {"", R"({"$type": "ReelsAnticipationService", "typeToDataMap": {"Loud": []}})",
          R"({"$type": "ReelsAnticipationService", "slotResultToAnticipationMap": 3})"}) {
        Testing::TestLogCapture capture;
        // Drops what the round before loaded, so that every file is read anew.
        Engine::AssetDatabase::Shared().Clear();
        UseMemory();
        if (!file.empty()) {
            memory_->Add("ReelsAnticipationService.json", file);
        }
        const auto service = ReelsAnticipationService::Load();
        ASSERT_NE(service, nullptr) << file;
        // The type "gold" gives the class Win without any reels. No table has shares for it, the
        // style None has no assets, and so the plain settings answer.
        const auto data = service->GetAnticipationDataFromSpinResult(Result("gold"));
        ASSERT_NE(data, nullptr) << file;
        EXPECT_TRUE(data->CoversEveryReel()) << file;
        EXPECT_FALSE(capture.Console(LogType::Error).empty()) << file;
    }
}

TEST_F(ReelsAnticipationAssetTest, AssetsThatReferToEachOtherEndWithAnError) {
    Testing::TestLogCapture capture;
    UseMemory();
    // Enters the circle from outside through the debug setting, which is read like any other
    // reference although no operation uses it.
    memory_->Add("A.json", R"({"$type": "ReelsAnticipationService", "debugSlotAnticipationData": "B"})");
    memory_->Add("B.json", R"({"$type": "SlotAnticipationData", "reelsAnticiptionConfigs": ["C"]})");
    // C is the wrong kind for a reel entry, but it is made (reading its own references) before its kind is
    // checked, so the chain B, C, B2, C2, B, ... goes on until the nesting limit ends it.
    memory_->Add("C.json", R"({"$type": "ReelsAnticipationService", "debugSlotAnticipationData": "B2"})");
    memory_->Add("B2.json", R"({"$type": "SlotAnticipationData", "reelsAnticiptionConfigs": ["C2"]})");
    memory_->Add("C2.json", R"({"$type": "ReelsAnticipationService", "debugSlotAnticipationData": "B"})");
    // The asset at the start must survive: the nesting error ends the loading of an asset further
    // down the chain, and the one that refers to it gets null in its place.
    EXPECT_NE(Engine::AssetDatabase::Shared().Load("A"), nullptr);
    EXPECT_FALSE(capture.Console(LogType::Error).empty());
}

}  // namespace
}  // namespace Tovu::Slot::Anticipation
