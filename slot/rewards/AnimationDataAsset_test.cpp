/*
 * Checks that fly data is read member by member, that members left out keep their values, that bad
 * data fails with the path of the offending member, and that the same JSON loads as an asset. Two
 * tests call ReadAnimationData directly on parsed text; the last registers the type and goes
 * through the asset database. Each test creates its own EngineHarness before anything else.
 */
#include "slot/rewards/AnimationDataAsset.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Rewards {
namespace {

TEST(AnimationDataAssetTest, ReadsEveryMemberAndLeavesOutTheOnesTheTextLacks) {
    Engine::EngineHarness h;
    GFX::AnimationData data;
    // One ease is given as a lower-case name and the other as a number, to cover both forms.
    // curveY and sprite are left out and must stay empty.
    ReadAnimationData(Engine::ParseJsonText(R"({
        "duration": 0.55, "easeX": "outcubic", "easeY": 4,
        "curveX": [{"time": 0, "value": 0}, {"time": 1, "value": 1, "inTangent": 2}],
        "updateScale": true, "endScaleValue": 0.5, "scaleCurve": [{"time": 0, "value": 1}],
        "disableAttractorParams": true, "soundId": "coins_flying_into_balance",
        "explodeParams": {"amount": [10, 3, 10], "minRadius": -140, "maxRadius": 140, "createDelay": 0.02,
                          "explodeTime": 0.25, "moveMinDelay": 0.3, "moveMaxDelay": 0.4, "minScale": 0.6,
                          "maxScale": 1.4, "minRotation": -20, "maxRotation": 20,
                          "explodeCurve": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 1, "value": 1}]}
    })"),
                      data);
    EXPECT_FLOAT_EQ(data.duration, 0.55f);
    EXPECT_EQ(data.easeX, Engine::Ease::OutCubic);
    // The JSON says 4, so this ties that number to InOutSine: reordering the enum would change
    // what numeric eases in data mean, and fail here.
    EXPECT_EQ(data.easeY, Engine::Ease::InOutSine);
    // The second key names only inTangent, so its outTangent is 0; the first names neither.
    EXPECT_EQ(data.curveX.keys(), (std::vector<Engine::Keyframe>{{0, 0}, {1, 1, 2, 0}}));
    EXPECT_TRUE(data.curveY.empty());
    EXPECT_TRUE(data.updateScale);
    EXPECT_FLOAT_EQ(data.endScaleValue, 0.5f);
    EXPECT_EQ(data.scaleCurve.length(), 1);
    EXPECT_TRUE(data.disableAttractorParams);
    EXPECT_EQ(data.soundId, "coins_flying_into_balance");
    EXPECT_EQ(data.sprite, nullptr);
    const GFX::ExplodeParams& p = data.explodeParams;
    EXPECT_EQ(p.amount, (std::vector<std::int32_t>{10, 3, 10}));
    EXPECT_EQ(p.minRadius, -140);
    EXPECT_EQ(p.maxRadius, 140);
    EXPECT_FLOAT_EQ(p.createDelay, 0.02f);
    EXPECT_FLOAT_EQ(p.explodeTime, 0.25f);
    EXPECT_FLOAT_EQ(p.moveMinDelay, 0.3f);
    EXPECT_FLOAT_EQ(p.moveMaxDelay, 0.4f);
    EXPECT_FLOAT_EQ(p.minScale, 0.6f);
    EXPECT_FLOAT_EQ(p.maxScale, 1.4f);
    EXPECT_EQ(p.minRotation, -20);
    EXPECT_EQ(p.maxRotation, 20);
    EXPECT_EQ(p.explodeCurve.length(), 2);

    GFX::AnimationData defaults;
    // Only the amounts are given, so the checks below see the defaults of both the nested
    // parameters and the outer data.
    ReadAnimationData(Engine::ParseJsonText(R"({"explodeParams": {"amount": [1, 0, 0]}})"), defaults);
    EXPECT_EQ(defaults.explodeParams.minRadius, -200) << "the record's own defaults stay";
    EXPECT_FLOAT_EQ(defaults.explodeParams.moveMaxDelay, 0.32f);
    EXPECT_FLOAT_EQ(defaults.duration, 0);
    EXPECT_EQ(defaults.easeX, Engine::Ease::Unset);
}

TEST(AnimationDataAssetTest, BadDataFailsNamingTheMember) {
    Engine::EngineHarness h;
    struct Case {
        const char* json;
        const char* member;
    };
    // The paths range from a top-level name to a nested index. For
    // "explodeParams.explodeCurve[0].time", the key list reports "[0].time" and ReadCurve adds the
    // rest.
    for (const Case& c : {Case{R"({"easeX": "wobbly"})", "easeX"},
                          Case{R"({"explodeParams": {"amount": "ten"}})", "explodeParams.amount"},
                          Case{R"({"explodeParams": {"explodeCurve": [{"time": "soon"}]}})",
                               "explodeParams.explodeCurve[0].time"},
                          Case{R"({"curveY": 3})", "curveY"}, Case{R"({"sprite": 7})", "sprite"}}) {
        // The cases share the same check lines, so the trace tells which JSON a failure belongs
        // to.
        SCOPED_TRACE(c.json);
        GFX::AnimationData data;
        try {
            ReadAnimationData(Engine::ParseJsonText(c.json), data);
            // Reached only when nothing was thrown; without it, bad data that reads quietly would
            // pass.
            ADD_FAILURE() << "read without a failure";
        } catch (const Engine::JsonParseError& e) {
            EXPECT_EQ(e.path(), c.member);
        }
    }
}

TEST(AnimationDataAssetTest, LoadsAsAnAssetOfItsOwn) {
    Engine::EngineHarness h;
    // The type must be known before the load below, since "$type" in the file names the kind to
    // create.
    RegisterAnimationDataAssetType();
    RegisterAnimationDataAssetType();  // a second call changes nothing
    h.resources->Add(
        "Effects/Data/SpinBurst.json",
        R"({"$type": "AnimationData", "duration": 0.6, "explodeParams": {"amount": [6, 2, 6]}})");
    // The path is given without the ".json" under which the file was added.
    const auto data = Engine::AssetDatabase::Shared().Load<GFX::AnimationData>("Effects/Data/SpinBurst");
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->duration, 0.6f);
    EXPECT_EQ(data->explodeParams.amount, (std::vector<std::int32_t>{6, 2, 6}));
}

}  // namespace
}  // namespace Tovu::Rewards
