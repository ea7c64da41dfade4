/*
 * Checks the button picture asset at three levels: choosing a pair in memory, reading JSON through
 * a registry and database, and the asset file in the resources folder. The first needs no engine,
 * the second sets up a harness with its own small resources, and the third reads the disk
 * directly. The last one therefore checks that files exist, not that they load as pictures.
 */
#include "covel/buildmenus/UpgradeButtonAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"
#include "engine/data/Texture2D.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Covel {
namespace {

TEST(UpgradeButtonAssetsTest, GetSpritesGivesTheRepairPairForADamagedBuilding) {
    UpgradeButtonAssets assets;
    // Four separate sprites, so a swapped pair or a swapped order inside a pair fails the
    // comparison.
    assets.upgrade = Engine::Sprite::Placeholder("upgrade", Engine::Vec2(8, 8));
    assets.upgradePressed = Engine::Sprite::Placeholder("upgradePressed", Engine::Vec2(8, 8));
    assets.fix = Engine::Sprite::Placeholder("fix", Engine::Vec2(8, 8));
    assets.fixPressed = Engine::Sprite::Placeholder("fixPressed", Engine::Vec2(8, 8));
    EXPECT_EQ(assets.GetSprites(false), std::make_pair(assets.upgrade, assets.upgradePressed));
    EXPECT_EQ(assets.GetSprites(true), std::make_pair(assets.fix, assets.fixPressed));
}

TEST(UpgradeButtonAssetsTest, TheAssetNamesItsPicturesByResourcePath) {
    Engine::EngineHarness h;
    // The pictures are the game's resources (a sprite, and a texture that becomes one); the asset itself is
    // read through a registry of its own.
    auto upgrade = Engine::Sprite::Placeholder("Art/Up", Engine::Vec2(8, 8));
    Engine::AssetDatabase::Shared().Register("Art/Up", upgrade);
    Engine::AssetDatabase::Shared().Register("Art/Fix", std::make_shared<Engine::Texture2D>(4, 2));
    // Two ways to end up null: upgradePressed is left out, and fixPressed names a path that
    // nothing was registered under.
    h.resources->Add("Covel/UpgradeButtonAssets.json",
                     R"({"$type": "UpgradeButtonAssets", "upgrade": "Art/Up", "fix": "Art/Fix",
                         "fixPressed": "Art/Missing"})");
    Engine::AssetTypeRegistry types;
    UpgradeButtonAssets::RegisterAssetType(types);
    Engine::AssetDatabase database(h.resources, &types);

    auto assets = database.Load<UpgradeButtonAssets>(UpgradeButtonAssets::Path);
    ASSERT_NE(assets, nullptr);
    // Compares pointers: the registered sprite itself must come back, not a copy.
    EXPECT_EQ(assets->GetSprites(false).first, upgrade);
    EXPECT_EQ(assets->GetSprites(false).second, nullptr);
    ASSERT_NE(assets->GetSprites(true).first, nullptr);
    // The 4 by 2 texture had to be turned into a sprite, which keeps the texture's size.
    EXPECT_EQ(assets->GetSprites(true).first->size(), Engine::Vec2(4, 2));
    EXPECT_EQ(assets->GetSprites(true).second, nullptr);
}

TEST(UpgradeButtonAssetsTest, TheShippedAssetNamesFourShippedPictures) {
    // Starts from this source file's folder and climbs two levels, so the source tree must be
    // reachable at the path it was compiled from.
    const std::filesystem::path resources = std::filesystem::path(__FILE__).parent_path() / "../../resources";
    std::ifstream file(resources / (std::string(UpgradeButtonAssets::Path) + ".json"));
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    const Engine::JsonValue json = Engine::ParseJsonText(text.str());
    EXPECT_EQ(json.at("$type"), UpgradeButtonAssets::kTypeName);
    for (const char* member : {"upgrade", "upgradePressed", "fix", "fixPressed"}) {
        SCOPED_TRACE(member);
        // Ends the test on an absent member before at() is asked for it.
        ASSERT_TRUE(json.contains(member));
        // The asset names pictures without an extension: "Art/Covel/Fix" is looked for as
        // Art/Covel/Fix.png under the resources.
        EXPECT_TRUE(std::filesystem::exists(resources / (json.at(member).get<std::string>() + ".png")));
    }
}

}  // namespace
}  // namespace Tovu::Covel
