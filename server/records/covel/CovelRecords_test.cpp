/*
 * Reads the covel records from short JSON texts and checks the values they derive: dates parsed on
 * demand, story equality, the time left in an income period, the building conversion and the list
 * of pack ids. Every test builds its own records and passes fixed instants, so no result depends
 * on the clock or on the order of the tests. Bad date texts are covered as well, since stories and
 * daily income answer them differently: a story throws, an income gives nullopt.
 */
#include <gtest/gtest.h>

#include "core/logger/TovuException.h"
#include "engine/data/Iso8601.h"
#include "engine/data/Json.h"
#include "server/records/covel/AttackStoryData.h"
#include "server/records/covel/BuildingSnapshotData.h"
#include "server/records/covel/CovelMapData.h"
#include "server/records/covel/DailyIncome.h"
#include "server/records/covel/StoryData.h"

namespace Tovu::Covel {
namespace {

// Dereferences the parse result unchecked, so the text must be a valid date; a bad one would be
// undefined behaviour, not a failed expectation.
Engine::UtcTime At(const char* text) {
    return *Engine::Iso8601::Parse(text);
}

TEST(StoryDataTest, TheDateIsKeptAsTextAndParsedOnDemand) {
    const auto story =
        Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "2026-01-01T11:00:00.000Z"})");
    EXPECT_EQ(story.ReportDateText(), "2026-01-01T11:00:00.000Z");
    // The text with milliseconds and the one without name the same instant.
    EXPECT_EQ(story.ReportDate(), At("2026-01-01T11:00:00Z"));

    // A bad date does not fail the reading, only the question.
    const auto bad = Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "yesterday"})");
    try {
        (void)bad.ReportDate();
        // Reached only when ReportDate returns normally; without it a missing exception would go
        // unnoticed.
        FAIL();
    } catch (const Core::Error::TovuException& e) {
        EXPECT_STREQ(e.what(), "Unable to parse DateTime into StoryData, yesterday");
    }

    StoryData set;
    set.SetReportDate(At("2026-02-03T04:05:06Z"));
    EXPECT_EQ(set.ReportDateText(), "2026-02-03T04:05:06Z");
    // The date is written under the key reportDate, without the member's underscore, and the unset
    // covelSnapshot leaves no key at all.
    EXPECT_EQ(Engine::ToJsonText(set),
              R"({"isRead":false,"isRealTime":false,"type":"","reportDate":"2026-02-03T04:05:06Z"})");
}

TEST(StoryDataTest, StoriesAreEqualByTypeAndDate) {
    const auto a =
        Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "2026-01-01T11:00:00.000Z"})");
    // 12:00 at +01:00 is 11:00 UTC, the instant of the first story in another notation.
    const auto sameInstant =
        Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "2026-01-01T12:00:00+01:00"})");
    const auto otherType =
        Engine::FromJsonText<StoryData>(R"({"type": "attack", "reportDate": "2026-01-01T11:00:00Z"})");
    const auto later =
        Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "2026-01-01T11:00:01Z"})");
    const auto badA = Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "x"})");
    const auto badB = Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "x"})");
    EXPECT_TRUE(a.Equals(sameInstant));
    EXPECT_FALSE(a.Equals(otherType));
    EXPECT_FALSE(a.Equals(later));
    // Neither date parses, so the equal texts decide.
    EXPECT_TRUE(badA.Equals(badB));
    EXPECT_FALSE(badA.Equals(a));
    // A derived story compares the same way.
    auto attack =
        Engine::FromJsonText<AttackStoryData>(R"({"type": "loot", "reportDate": "2026-01-01T11:00:00Z"})");
    // The JSON says "loot" although the class is the attack story: Equals looks at type and date
    // and ignores the class.
    EXPECT_TRUE(a.Equals(attack));
    EXPECT_NE(attack.GetActionInfo(), nullptr);
}

TEST(BuildingSnapshotDataTest, AsBuildingDataKeepsProgressTypeDamageAndAttacker) {
    const auto snapshot = Engine::FromJsonText<BuildingSnapshotData>(
        R"({"type": "house", "progress": 2, "isDamaged": true, "attackerUrl": "https://p/a.png"})");
    const auto building = snapshot.GetAsBuildingData();
    EXPECT_EQ(building.type, "house");
    EXPECT_EQ(building.progress, 2);
    EXPECT_TRUE(building.isDamaged);
    EXPECT_EQ(building.attackerImageUrl, "https://p/a.png");
    EXPECT_EQ(building.maxProgress, 0);
    EXPECT_EQ(building.upgradeCost, 0);
}

TEST(DailyIncomeTest, PeriodEndsAndTimeLeft) {
    const auto income = Engine::FromJsonText<DailyIncome>(
        R"({"income": 1000, "multiplier": 1.5, "nextCollectTime": "2026-01-02T00:00:00.000Z",
            "startCountdownTime": "2026-01-01T00:00:00+00:00"})");
    EXPECT_EQ(income.NextCollectTime(), At("2026-01-02T00:00:00Z"));
    EXPECT_EQ(income.StartCountdownTime(), At("2026-01-01T00:00:00Z"));
    EXPECT_EQ(income.TimeLeft(At("2026-01-01T23:00:00Z")), std::chrono::hours(1));
    // Ten seconds past the end gives a negative duration, not zero.
    EXPECT_EQ(income.TimeLeft(At("2026-01-02T00:00:10Z")), -std::chrono::seconds(10));
    EXPECT_FLOAT_EQ(income.multiplier, 1.5f);

    DailyIncome broken;
    broken.nextCollectTime = "soon";
    EXPECT_EQ(broken.NextCollectTime(), std::nullopt);
    EXPECT_EQ(broken.TimeLeft(At("2026-01-01T00:00:00Z")), std::nullopt);
}

TEST(CovelMapDataTest, BundleIdsInMapOrder) {
    const auto map = Engine::FromJsonText<CovelMapData>(
        R"({"covels": [{"id": "1", "bundleId": "c1"}, {"id": "2", "bundleId": "c2", "isSuper": true}]})");
    EXPECT_EQ(map.CovelBundleIds(), (std::vector<std::string>{"c1", "c2"}));
    // The second entry is the one marked isSuper, so the flag has stayed with its own item.
    EXPECT_TRUE(map.covels[1].isSuper);
    EXPECT_TRUE(CovelMapData{}.CovelBundleIds().empty());
}

}  // namespace
}  // namespace Tovu::Covel
