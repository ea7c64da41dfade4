/*
 * Checks that an asset singleton is loaded by its short class name and then kept, and that a
 * missing one gives null with an error. The type and its JSON resource are set up before the first
 * access, which does the loading.
 */
#include "core/singletons/SingletonAsset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/singletons/SingletonsTestSupport.h"
#include "engine/data/AssetTypeRegistry.h"

namespace Tovu::Singletons {
namespace Sample {

struct GameSettings : SingletonAsset<GameSettings> {
    int volume = 0;
    TOVU_JSON_RECORD(GameSettings, (volume))
};
struct AbsentSettings : SingletonAsset<AbsentSettings> {
    int volume = 0;
    TOVU_JSON_RECORD(AbsentSettings, (volume))
};

}  // namespace Sample

namespace {

using namespace Sample;

class SingletonAssetTest : public Testing::SingletonTest {};

TEST_F(SingletonAssetTest, AssetSingletonLoadsByClassName) {
    Engine::AssetTypeRegistry::Shared().Register<GameSettings>("GameSettings");
    h_.resources->Add("GameSettings.json", R"({"$type": "GameSettings", "volume": 7})");
    auto settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->volume, 7);
    // The same pointer comes back because the second access returns the stored instance without
    // loading.
    EXPECT_EQ(GameSettings::Instance(), settings);

    // The single error expected below also shows that the successful load logged none.
    EXPECT_EQ(AbsentSettings::Instance(), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Could not find singleton asset AbsentSettings"});
}

}  // namespace
}  // namespace Tovu::Singletons
