// The covels' asset packs that ship in resources/bundles/ (scripts/make-placeholder-art.py makes them) and
// that the game's own local server serves: every pack the game asks for is in the manifest, every name in
// them is a valid pack path, and every picture the game loads from them is there, loads through the engine's
// pack reader and decodes at the size the build screen draws it.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/PathValidator.h"
#include "engine/data/Texture2D.h"
#include "engine/packs/AssetPack.h"
#include "engine/render/ImageAssets.h"
#include "engine/testing/EngineHarness.h"
#include "server/assets/CovelAssetsService.h"
#include "testserver/Bundles.h"
#include "testserver/WorldConfig.h"

namespace Tovu {
namespace {

namespace fs = std::filesystem;
using Assets::CovelAssetsService;
using Assets::CovelScope;

constexpr int kBuildingSide = 128;
constexpr int kBadgeIconSide = 64;
constexpr int kBackgroundWidth = 270;  // half the 540 x 960 build screen, drawn stretched over it
constexpr int kBackgroundHeight = 480;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string BuildingAsset(const std::string& type, int level) {
    // The game names a building's picture "building_<type>_0<progress>".
    return "building_" + type + "_0" + std::to_string(level);
}

class CovelPacksTest : public ::testing::Test {
protected:
    CovelPacksTest()
        : bundles_(fs::path(__FILE__).parent_path().parent_path() / "resources" / "bundles"),
          world_(TestServer::WorldConfig::Load("")),
          served_(bundles_.string()) {
        Engine::ImageAssets::RegisterFileLoaders(types_);
    }

    // The pack as the game's pack manager opens it: its index read and checked, its assets made on load.
    std::unique_ptr<Engine::AssetPack> Open(const std::string& name) {
        const fs::path root = bundles_ / name;
        auto files = Engine::AssetPack::ParseIndex(ReadText(root / "index.json"), 1024);
        return std::make_unique<Engine::AssetPack>(name, "shipped", root, std::move(files), true, &types_);
    }

    // Every pack name of the covels the local server's world lists, as the game spells them.
    std::vector<std::string> CovelPackNames() const {
        std::vector<std::string> names;
        for (const auto& covel : world_.covels) {
            names.push_back(CovelAssetsService::GetFullBundleId(covel.bundleId, CovelScope::Buildings));
            names.push_back(CovelAssetsService::GetFullBundleId(covel.bundleId, CovelScope::Reels));
            names.push_back(CovelAssetsService::MapCovelIconBundle(covel.bundleId));
        }
        return names;
    }

    static void ExpectPicture(Engine::AssetPack& pack, const std::string& asset, int width, int height,
                              bool opaque) {
        SCOPED_TRACE(pack.name() + " " + asset);
        ASSERT_TRUE(pack.Contains(asset));
        const auto texture = pack.LoadAsset<Engine::Texture2D>(asset);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), width);
        EXPECT_EQ(texture->height(), height);
        // Reading the pixels decodes the whole body, not only the header.
        const auto& pixels = texture->pixels();
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        EXPECT_EQ(pixels[3], opaque ? 255 : 0);  // the top left corner: filled backdrop or clear sky
    }

    Engine::EngineHarness h;
    Engine::AssetTypeRegistry types_;
    fs::path bundles_;
    TestServer::WorldConfig world_;
    TestServer::Bundles served_;
};

TEST_F(CovelPacksTest, TheLocalServerListsEveryCovelPackTheGameAsksFor) {
    ASSERT_EQ(world_.covels.size(), 5U);
    const auto manifest = served_.Manifest();
    for (const std::string& name : CovelPackNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(manifest.contains(name));
        ASSERT_TRUE(manifest.at(name).is_string());
        EXPECT_TRUE(Engine::PathValidator::IsValidSegment(manifest.at(name).get<std::string>()));
        // Served as the pack manager fetches it: the index, then each file it lists.
        const auto index = served_.Read(name + "/index.json");
        ASSERT_TRUE(index.has_value());
        for (const auto& [asset, file] : Engine::AssetPack::ParseIndex(*index, 1024)) {
            SCOPED_TRACE(file);
            EXPECT_TRUE(served_.Read(name + "/" + file).has_value());
            // Pictures, and the packs' JSON data assets (a covel's view template, its animated levels).
            const bool data = file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0;
            EXPECT_EQ(TestServer::Bundles::ContentType(file), data ? "application/json" : "image/png");
        }
    }
    // The players' pictures outside the packs stay listed as they were.
    EXPECT_TRUE(manifest.contains("avatars/avatar1"));
    EXPECT_TRUE(served_.Read("avatars/bot1.png").has_value());
}

TEST_F(CovelPacksTest, EveryNameInThePackFolderIsAValidPackPath) {
    // Pack, asset and file names come to the game from the server; each must pass the one path check.
    const auto manifest = nlohmann::json::parse(ReadText(bundles_ / "manifest.json"));
    std::size_t packs = 0;
    for (auto it = manifest.begin(); it != manifest.end(); ++it) {
        SCOPED_TRACE(it.key());
        EXPECT_TRUE(Engine::PathValidator::IsValid(it.key()));
        EXPECT_TRUE(Engine::PathValidator::IsValidSegment(it.value().get<std::string>()));
        if (!fs::exists(bundles_ / it.key() / "index.json")) {
            continue;
        }
        ++packs;
        const auto index = nlohmann::json::parse(ReadText(bundles_ / it.key() / "index.json"));
        for (const auto& entry : index["assets"]) {
            EXPECT_TRUE(Engine::PathValidator::IsValid(entry["name"].get<std::string>())) << entry.dump();
            EXPECT_TRUE(Engine::PathValidator::IsValid(entry["file"].get<std::string>())) << entry.dump();
        }
        EXPECT_NO_THROW(Engine::AssetPack::ParseIndex(ReadText(bundles_ / it.key() / "index.json"), 1024));
    }
    EXPECT_EQ(packs, CovelPackNames().size());
}

TEST_F(CovelPacksTest, EveryBuildingAtEveryLevelLoadsWholeAndDamaged) {
    ASSERT_FALSE(world_.buildingTypes.empty());
    for (const auto& covel : world_.covels) {
        auto pack = Open(CovelAssetsService::GetFullBundleId(covel.bundleId, CovelScope::Buildings));
        ExpectPicture(*pack, "background", kBackgroundWidth, kBackgroundHeight, true);
        // The background and the covel view's template, which places the buildings on it.
        // The build-available badge's icon.
        ExpectPicture(*pack, "BuildIndicatorIcon", kBadgeIconSide, kBadgeIconSide, false);
        std::set<std::string> expected{"background", "CovelView", "BuildIndicatorIcon"};
        std::set<std::string> levels;
        for (const auto& type : world_.buildingTypes) {
            // Progress 0 shows no picture; the build menu shows the next level's, up to the last.
            for (int level = 1; level <= world_.maxProgress; ++level) {
                ExpectPicture(*pack, BuildingAsset(type, level), kBuildingSide, kBuildingSide, false);
                expected.insert(BuildingAsset(type, level));
                levels.insert(BuildingAsset(type, level));
            }
            // A bomb always takes a building down at least one level, so no damaged building is complete.
            for (int level = 1; level < world_.maxProgress; ++level) {
                ExpectPicture(*pack, BuildingAsset(type, level) + "_damaged", kBuildingSide, kBuildingSide,
                              false);
                expected.insert(BuildingAsset(type, level) + "_damaged");
            }
        }
        // A level that moves has its animated object ("<level>_obj") beside its picture.
        std::set<std::string> names;
        for (const std::string& name : pack->AssetNames()) {
            const bool animated = name.size() > 4 && name.compare(name.size() - 4, 4, "_obj") == 0;
            if (animated) {
                EXPECT_TRUE(levels.count(name.substr(0, name.size() - 4))) << name;
            } else {
                names.insert(name);
            }
        }
        EXPECT_EQ(names, expected);
    }
    EXPECT_TRUE(h.log.Texts(Engine::LogType::Error).empty());
}

TEST_F(CovelPacksTest, EveryMapPackHoldsItsIconAndStage) {
    for (const auto& covel : world_.covels) {
        auto map = Open(CovelAssetsService::MapCovelIconBundle(covel.bundleId));
        ExpectPicture(*map, CovelAssetsService::MapIconAssetName(covel.bundleId), 128, 128, false);
        ExpectPicture(*map, "stage", 128, 64, false);
        // The reels keep the built-in art: their pack is there, and empty.
        auto reels = Open(CovelAssetsService::GetFullBundleId(covel.bundleId, CovelScope::Reels));
        EXPECT_TRUE(reels->AssetNames().empty());
    }
    EXPECT_TRUE(h.log.Texts(Engine::LogType::Error).empty());
}

TEST_F(CovelPacksTest, EachCovelHasItsOwnColours) {
    // The same building in two covels differs (roofs and walls take the covel's theme), so the covels tell
    // apart at a glance.
    std::set<std::string> roofs;
    for (const auto& covel : world_.covels) {
        roofs.insert(
            ReadText(bundles_ / covel.bundleId / "buildings" / (BuildingAsset("house", 1) + ".png")));
    }
    EXPECT_EQ(roofs.size(), world_.covels.size());
}

}  // namespace
}  // namespace Tovu
