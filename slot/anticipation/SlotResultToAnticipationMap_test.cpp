// The percentages table: Get, its JSON form and what SetFromJson keeps.
#include "slot/anticipation/SlotResultToAnticipationMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu::Slot::Anticipation {
namespace {

using R = AnticipationSlotResultType;

TEST(SlotResultToAnticipationMapTest, SetFromJsonReplacesTheWholeTableOnlyWhenItHasEntries) {
    SlotResultToAnticipationMap map;
    map.slotResultToAnticipationMap = {{R::Win, {100}}, {R::Nothing, {0, 100}}};

    // Neither text yields an entry, so both calls return false and the two classes set above stay.
    EXPECT_FALSE(map.SetFromJson("{}"));
    EXPECT_FALSE(map.SetFromJson("null"));
    EXPECT_EQ(map.slotResultToAnticipationMap.size(), 2u);

    // SmallWin is given twice, by name and by number, and ends with the two shares of the second.
    // Win and Nothing are gone because the parsed table replaces the old one instead of merging
    // into it.
    EXPECT_TRUE(map.SetFromJson(R"({"SmallWin": [0, 0, 0, 60, 40, 0], "3": [1, 2]})"));
    ASSERT_NE(map.Get(R::SmallWin), nullptr);
    EXPECT_EQ(*map.Get(R::SmallWin), (std::vector<std::int32_t>{1, 2}));  // "3" names the same class later
    EXPECT_EQ(map.Get(R::Win), nullptr);
    EXPECT_EQ(map.Get(R::Nothing), nullptr);

    EXPECT_TRUE(map.SetFromJson(R"({"SpecialWin": []})"));  // an empty array is an entry
    ASSERT_NE(map.Get(R::SpecialWin), nullptr);
    EXPECT_TRUE(map.Get(R::SpecialWin)->empty());
}

// Each text fails at a different point: the first two are not JSON, "[]" is not an object, and
// "Loss" and "5" name no class. The Loss text has a valid Win before it, yet that half-read table
// is dropped. 2147483648 is one more than a 32-bit signed integer can hold.
TEST(SlotResultToAnticipationMapTest, UnreadableTextThrowsAndKeepsTheTable) {
    SlotResultToAnticipationMap map;
    map.slotResultToAnticipationMap = {{R::Win, {100}}};
    for (const std::string text : {"", "{", "[]", R"({"Win": [100], "Loss": [1]})", R"({"Win": [-1.5]})",
                                   R"({"Win": [null]})", R"({"5": [1]})", R"({"Win": [2147483648]})"}) {
        EXPECT_THROW(map.SetFromJson(text), Engine::JsonParseError) << text;
        EXPECT_EQ(map.slotResultToAnticipationMap, (SlotResultToAnticipationMap::Table{{R::Win, {100}}}))
            << text;
    }
}

TEST(SlotResultToAnticipationMapTest, ItsJsonFormReadsBackAndTheFileToolsKeepTheTable) {
    SlotResultToAnticipationMap map;
    // SpecialWin is listed first here but Win comes first in the text, since the map sorts by
    // enumeration value. The shares -1 and 2147483647 show that the whole-number range is not
    // narrowed to percentages on the way out or back.
    map.slotResultToAnticipationMap = {{R::SpecialWin, {20, 30, 50}}, {R::Win, {-1, 2147483647}}};
    EXPECT_EQ(map.ToJsonText(), R"({"Win":[-1,2147483647],"SpecialWin":[20,30,50]})");
    SlotResultToAnticipationMap copy;
    EXPECT_TRUE(copy.SetFromJson(map.ToJsonText()));
    EXPECT_EQ(copy.slotResultToAnticipationMap, map.slotResultToAnticipationMap);
    copy.ExportToJsonFile();
    copy.LoadFromJsonFile();
    EXPECT_EQ(copy.slotResultToAnticipationMap, map.slotResultToAnticipationMap);
}

}  // namespace
}  // namespace Tovu::Slot::Anticipation
