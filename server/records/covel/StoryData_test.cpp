/*
 * Checks how a story treats its date, which is stored as text and becomes an instant only when
 * asked for. The first test follows that text through reading, parsing, failing, setting and
 * writing; the second covers equality, including stories whose dates cannot be parsed and a
 * derived story.
 */
#include "server/records/covel/StoryData.h"

#include <gtest/gtest.h>

#include "core/logger/TovuException.h"
#include "engine/data/Json.h"
#include "server/records/covel/AttackStoryData.h"
#include "server/records/covel/CovelTestSupport.h"

namespace Tovu::Covel {
namespace {

using Testing::At;

TEST(StoryDataTest, TheDateIsKeptAsTextAndParsedOnDemand) {
    const auto story =
        Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "2026-01-01T11:00:00.000Z"})");
    EXPECT_EQ(story.ReportDateText(), "2026-01-01T11:00:00.000Z");
    EXPECT_EQ(story.ReportDate(), At("2026-01-01T11:00:00Z"));

    // A bad date does not fail the reading, only the question.
    const auto bad = Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "yesterday"})");
    try {
        (void)bad.ReportDate();
        FAIL();
    } catch (const Core::Error::TovuException& e) {
        // The message ends with the offending text, which shows what was received.
        EXPECT_STREQ(e.what(), "Unable to parse DateTime into StoryData, yesterday");
    }

    StoryData set;
    // The setter formats the instant back into text, here without a fraction of a second.
    set.SetReportDate(At("2026-02-03T04:05:06Z"));
    EXPECT_EQ(set.ReportDateText(), "2026-02-03T04:05:06Z");
    EXPECT_EQ(Engine::ToJsonText(set),
              R"({"isRead":false,"isRealTime":false,"type":"","reportDate":"2026-02-03T04:05:06Z"})");
}

TEST(StoryDataTest, StoriesAreEqualByTypeAndDate) {
    const auto a =
        Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "2026-01-01T11:00:00.000Z"})");
    // Differs from the first story in text but not in instant, so comparing texts alone would
    // wrongly tell them apart.
    const auto sameInstant =
        Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "2026-01-01T12:00:00+01:00"})");
    const auto otherType =
        Engine::FromJsonText<StoryData>(R"({"type": "attack", "reportDate": "2026-01-01T11:00:00Z"})");
    // One second later is enough to make another story.
    const auto later =
        Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "2026-01-01T11:00:01Z"})");
    const auto badA = Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "x"})");
    const auto badB = Engine::FromJsonText<StoryData>(R"({"type": "loot", "reportDate": "x"})");
    EXPECT_TRUE(a.Equals(sameInstant));
    EXPECT_FALSE(a.Equals(otherType));
    EXPECT_FALSE(a.Equals(later));
    EXPECT_TRUE(badA.Equals(badB));
    // Only one of the two dates parses, so the comparison falls back to the texts, which differ.
    EXPECT_FALSE(badA.Equals(a));
    // A derived story compares the same way.
    auto attack =
        Engine::FromJsonText<AttackStoryData>(R"({"type": "loot", "reportDate": "2026-01-01T11:00:00Z"})");
    EXPECT_TRUE(a.Equals(attack));
    // The JSON has no actionInfo, yet the pointer is set, because it points at a member the attack
    // story holds by value.
    EXPECT_NE(attack.GetActionInfo(), nullptr);
}

}  // namespace
}  // namespace Tovu::Covel
