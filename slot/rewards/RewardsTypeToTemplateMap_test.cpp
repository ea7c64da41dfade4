/*
 * Checks the lookups on a table filled by hand, then the reading of the same table from JSON. The
 * first two tests share Fill, whose repeated keys and empty value make the order of entries
 * visible. The later ones go through the asset database or call Read directly, and cover fly data
 * given by path, given inline, missing, and of a wrong kind.
 */
#include "slot/rewards/RewardsTypeToTemplateMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Rewards {
namespace {

// Two entries of some keys, and an entry with an empty value.
void Fill(RewardsTypeToTemplateMap& table) {
    // Spin stands on both sides of Gold, so a search that returned the last match would give
    // "Views/SecondSpin" and fail.
    table.map = {{RewardTemplateType::Spin, "Views/Spin"},
                 {RewardTemplateType::Gold, "Views/Gold"},
                 {RewardTemplateType::Spin, "Views/SecondSpin"}};
    table.collectToResPathMap = {{"Spins", "Effects/Fly/Spins"}, {"Spins", "Effects/Fly/Second"}};
    table.collectToSoundId = {{"Shields", "reels_shield_added"}, {"Spins", ""}};
    table.rewardTypeToHighlightIdMap = {{"gold", "TopBarGold"}, {"gold", "Second"}};
    // Two separate objects under one key; only their addresses tell them apart, so the test
    // compares pointers.
    table.typeToAnimationDataMap = {{"spins", std::make_shared<GFX::AnimationData>()},
                                    {"spins", std::make_shared<GFX::AnimationData>()}};
}

TEST(RewardsTypeToTemplateMapTest, EveryLookupGivesTheFirstEntryOfItsKey) {
    RewardsTypeToTemplateMap table;
    Fill(table);
    EXPECT_EQ(table.GetTemplateFromType(RewardTemplateType::Spin), "Views/Spin");
    EXPECT_EQ(table.GetTemplateFromType(RewardTemplateType::Gold), "Views/Gold");
    EXPECT_EQ(table.GetAnimationResourcePath("Spins"), "Effects/Fly/Spins");
    EXPECT_EQ(table.GetSoundId("Shields"), "reels_shield_added");
    EXPECT_EQ(table.GetSoundId("Spins"), "") << "an entry with an empty value is still an entry";
    EXPECT_EQ(table.GetHighlightId("gold"), "TopBarGold");
    // Pointer equality proves that the lookup shares the first entry's object and makes no copy.
    EXPECT_EQ(table.GetAnimationDataFromRewardType("spins"), table.typeToAnimationDataMap[0].animationData);
}

TEST(RewardsTypeToTemplateMapTest, AKeyWithoutAnEntryGivesNone) {
    RewardsTypeToTemplateMap table;
    Fill(table);
    // MultiPack is a valid kind that Fill leaves out, so none here means no entry and not a bad
    // argument.
    EXPECT_EQ(table.GetTemplateFromType(RewardTemplateType::MultiPack), std::nullopt);
    EXPECT_EQ(table.GetAnimationResourcePath("spins"), std::nullopt) << "keys compare exactly";
    EXPECT_EQ(table.GetSoundId("Packs"), std::nullopt);
    EXPECT_EQ(table.GetHighlightId("Gold"), std::nullopt);
    EXPECT_EQ(table.GetAnimationDataFromRewardType("gold"), nullptr);
    // A default table has five empty lists; each lookup must fall through its loop without
    // touching an element.
    const RewardsTypeToTemplateMap empty;
    EXPECT_EQ(empty.GetTemplateFromType(RewardTemplateType::Gold), std::nullopt);
    EXPECT_EQ(empty.GetAnimationResourcePath("Spins"), std::nullopt);
    EXPECT_EQ(empty.GetSoundId("Spins"), std::nullopt);
    EXPECT_EQ(empty.GetHighlightId("gold"), std::nullopt);
    EXPECT_EQ(empty.GetAnimationDataFromRewardType("gold"), nullptr);
}

TEST(RewardsTypeToTemplateMapTest, LoadsAsADataAssetWithKindsAsNumbersAndFlyDataByPath) {
    Engine::EngineHarness h;
    auto goldBurst = std::make_shared<GFX::AnimationData>();
    // Registered under the same path the JSON names below, so the load can hand back this very
    // object.
    Engine::AssetDatabase::Shared().Register("Effects/Data/GoldBurst", goldBurst);
    RegisterRewardsTypeToTemplateMapAssetType();
    RegisterRewardsTypeToTemplateMapAssetType();  // a second call changes nothing
    // "Effects/Data/Missing" is neither registered nor added as a resource. It shows that one path
    // that fails to load leaves the other entries usable.
    h.resources->Add("Rewards/Map.json", R"({"$type": "RewardsTypeToTemplateMap",
        "map": [{"type": 8, "template": "Effects/Burst/Spins"}],
        "collectToResPathMap": [{"collectType": "TopBarGold", "templatePath": "Effects/Fly/TopBarGold"}],
        "collectToSoundId": [{"collectType": "TopBarGold", "soundId": "coins_flying_into_balance"}],
        "rewardTypeToHighlightIdMap": [{"rewardType": "shield", "highlightId": "Shields"}],
        "typeToAnimationDataMap": [{"rewardType": "gold", "animationData": "Effects/Data/GoldBurst"},
                                   {"rewardType": "spins", "animationData": "Effects/Data/Missing"}],
        "validate": true})");
    const auto table = Engine::AssetDatabase::Shared().Load<RewardsTypeToTemplateMap>("Rewards/Map");
    ASSERT_NE(table, nullptr);
    // The JSON gave the kind as the integer 8, which must arrive as ExplodeSpin.
    EXPECT_EQ(table->GetTemplateFromType(RewardTemplateType::ExplodeSpin), "Effects/Burst/Spins");
    EXPECT_EQ(table->GetAnimationResourcePath("TopBarGold"), "Effects/Fly/TopBarGold");
    EXPECT_EQ(table->GetSoundId("TopBarGold"), "coins_flying_into_balance");
    EXPECT_EQ(table->GetHighlightId("shield"), "Shields");
    // The table must hold the registered object itself, not a second one read from the same path.
    EXPECT_EQ(table->GetAnimationDataFromRewardType("gold"), goldBurst);
    EXPECT_EQ(table->GetAnimationDataFromRewardType("spins"), nullptr) << "fly data that is not there";
    EXPECT_TRUE(table->validate);
}

TEST(RewardsTypeToTemplateMapTest, FlyDataMayStandInTheTable) {
    Engine::EngineHarness h;
    RewardsTypeToTemplateMap table;
    // Read is called without registering any asset kind, since inline data needs no load.
    RewardsTypeToTemplateMap::Read(Engine::ParseJsonText(R"({"typeToAnimationDataMap": [
        {"rewardType": "gold", "animationData": {"duration": 0.5, "explodeParams": {"amount": [10, 3, 10]}}}]})"),
                                   table);
    const auto data = table.GetAnimationDataFromRewardType("gold");
    ASSERT_NE(data, nullptr);
    // Inline values must reach the nested records as well: the duration sits at the top level, the
    // amounts one level down in explodeParams.
    EXPECT_FLOAT_EQ(data->duration, 0.5f);
    EXPECT_EQ(data->explodeParams.amount, (std::vector<std::int32_t>{10, 3, 10}));
    // Caught by hand rather than with EXPECT_THROW because the path inside the exception is
    // checked.
    try {
        RewardsTypeToTemplateMap::Read(Engine::ParseJsonText(R"({"typeToAnimationDataMap": [
            {"rewardType": "gold", "animationData": {"explodeParams": {"minRadius": "far"}}}]})"),
                                       table);
        // Reached only when Read did not throw; without it the test would pass with the catch
        // block never run.
        ADD_FAILURE() << "read without a failure";
    } catch (const Engine::JsonParseError& e) {
        EXPECT_EQ(e.path(), "typeToAnimationDataMap.animationData.explodeParams.minRadius");
    }
}

TEST(RewardsTypeToTemplateMapTest, FlyDataThatIsNeitherDataNorAPathFailsTheRead) {
    Engine::EngineHarness h;
    RegisterRewardsTypeToTemplateMapAssetType();
    RewardsTypeToTemplateMap table;
    // A number is neither an object, a string nor null, so it reaches the branch that throws
    // before any load is tried.
    EXPECT_THROW(RewardsTypeToTemplateMap::Read(
                     Engine::ParseJsonText(
                         R"({"typeToAnimationDataMap": [{"rewardType": "gold", "animationData": 3}]})"),
                     table),
                 Engine::JsonParseError);
}

}  // namespace
}  // namespace Tovu::Rewards
