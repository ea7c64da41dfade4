// The per-reel stop settings record and its JSON form.
#include "slot/anticipation/ReelAnticipationData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu::Slot {
namespace {

// These defaults are behaviour and not just starting values: the reader leaves them standing for
// members the JSON omits, and the service's plain stop settings are records in exactly this state.
TEST(ReelAnticipationDataTest, StartsEmptyExceptTheStopSoundOnTweenEnd) {
    const ReelAnticipationData data;
    EXPECT_FALSE(data.waitForCompletion);
    EXPECT_EQ(data.endDelay, 0.f);
    EXPECT_EQ(data.stopBlurEarlyBy, 0.f);
    EXPECT_FALSE(data.useEaseCurve);
    EXPECT_FALSE(data.useTimescaleCurve);
    EXPECT_TRUE(data.timeCurve.empty());
    EXPECT_EQ(data.anticipationTimeToReach, 0.f);
    EXPECT_EQ(data.anticipationDuration, 0.f);
    EXPECT_FALSE(data.randomElasticity);
    EXPECT_EQ(data.elasticity, 0.f);
    EXPECT_EQ(data.easeType, Engine::Ease::Unset);
    EXPECT_TRUE(data.easeCurve.empty());
    EXPECT_TRUE(data.stopSoundOnTweenEnd);
    EXPECT_EQ(data.stopSoundAfterDelay, 0.f);
}

TEST(ReelAnticipationDataTest, ReadsEveryMemberAndKeepsWhatTheJsonLacks) {
    ReelAnticipationData data;
    // Set before the read and absent from the JSON, so a reader that reset the record first would
    // lose the 0.7 and fail the check below.
    data.endDelay = 0.7f;
    // The text mixes the accepted forms: a member in another letter case (StopBlurEarlyBy), one
    // curve as a bare array with its keys out of time order, the other as an object with "keys",
    // an ease name in lower case, and an unknown member that has to be ignored.
    ReadReelAnticipationData(Engine::ParseJsonText(R"({
        "waitForCompletion": true, "StopBlurEarlyBy": 0.5, "useEaseCurve": true, "useTimescaleCurve": true,
        "timeCurve": [{"time": 1, "value": 1}, {"time": 0, "value": 0, "outTangent": 2}],
        "anticipationTimeToReach": 0.25, "anticipationDuration": 2, "randomElasticity": true,
        "elasticity": 0.3, "easeType": "outback", "easeCurve": {"keys": [{"time": 0, "value": 0}]},
        "stopSoundOnTweenEnd": false, "stopSoundAfterDelay": 0.1, "somethingElse": 1})"),
                             data);
    EXPECT_TRUE(data.waitForCompletion);
    EXPECT_FLOAT_EQ(data.endDelay, 0.7f);  // not in the JSON
    EXPECT_FLOAT_EQ(data.stopBlurEarlyBy, 0.5f);
    EXPECT_TRUE(data.useEaseCurve);
    EXPECT_TRUE(data.useTimescaleCurve);
    ASSERT_EQ(data.timeCurve.length(), 2);
    EXPECT_EQ(data.timeCurve.keys()[0], Engine::Keyframe(0, 0, 0, 2));  // kept in time order
    EXPECT_FLOAT_EQ(data.anticipationTimeToReach, 0.25f);
    EXPECT_FLOAT_EQ(data.anticipationDuration, 2.f);
    EXPECT_TRUE(data.randomElasticity);
    EXPECT_FLOAT_EQ(data.elasticity, 0.3f);
    EXPECT_EQ(data.easeType, Engine::Ease::OutBack);
    EXPECT_EQ(data.easeCurve.length(), 1);
    EXPECT_FALSE(data.stopSoundOnTweenEnd);
    EXPECT_FLOAT_EQ(data.stopSoundAfterDelay, 0.1f);
}

// Each object among the cases pairs a readable elasticity of 0.9 with one bad member. A reader
// that stored members as it went could leave the 0.9 behind, and the comparison with a new record
// would fail.
TEST(ReelAnticipationDataTest, ABadValueFailsNamingTheMemberAndChangesNothing) {
    struct Case {
        std::string json;
        std::string path;
    };
    const std::vector<Case> cases = {
        {R"({"elasticity": 0.9, "easeType": "Wobbly"})", "easeType"},
        {R"({"elasticity": 0.9, "easeType": 999})", "easeType"},
        {R"({"elasticity": 0.9, "easeType": true})", "easeType"},
        {R"({"elasticity": 0.9, "timeCurve": 3})", "timeCurve"},
        {R"({"elasticity": 0.9, "timeCurve": [{"time": "late"}]})", "timeCurve[0].time"},
        {R"({"elasticity": 0.9, "waitForCompletion": "yes"})", "waitForCompletion"},
        {R"([1])", ""},
    };
    for (const Case& c : cases) {
        ReelAnticipationData data;
        try {
            ReadReelAnticipationData(Engine::ParseJsonText(c.json), data);
            ADD_FAILURE() << "no failure for " << c.json;
        } catch (const Engine::JsonParseError& e) {
            // The path leads down to the exact spot, such as "timeCurve[0].time". It is empty for
            // the array case, where the root itself is of the wrong kind and no member is to
            // blame.
            EXPECT_EQ(e.path(), c.path) << c.json;
        }
        EXPECT_EQ(data, ReelAnticipationData()) << c.json;
    }
}

}  // namespace
}  // namespace Tovu::Slot
