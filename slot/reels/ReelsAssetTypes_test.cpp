/*
 * Checks the reel asset kinds end to end, from JSON through the registry and the shared
 * AssetDatabase to the finished objects. Two tests read the shipped resources and hold them
 * against the symbol list of the test support; the others add small JSON files to the harness's
 * own resources to cover missing pictures, bad data and repeated registration. The fixture
 * registers the types before each test body, so the tests can load at once.
 */
#include "slot/reels/ReelsAssetTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/render/ImageAssets.h"
#include "engine/testing/EngineHarness.h"
#include "slot/reels/ReelSymbolTextures.h"
#include "slot/reels/ReelsSymbolOrder.h"
#include "slot/reels/ReelsTestSupport.h"
#include "slot/reels/SlotViewBuilder.h"

namespace Tovu::Slot {
namespace {

class ReelsAssetTypesTest : public ::testing::Test {
protected:
    ReelsAssetTypesTest() {
        RegisterReelsAssetTypes();
        Engine::ImageAssets::RegisterFileLoaders(Engine::AssetTypeRegistry::Shared());
    }

    // Points the shared database at the real resource directory. A test either calls this or adds
    // files to h.resources, not both.
    void UseShippedResources() {
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    }

    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
};

TEST_F(ReelsAssetTypesTest, TheShippedOrderNamesTheBaseSymbolsThenTheChallenge) {
    UseShippedResources();
    const auto order = Engine::AssetDatabase::Shared().Load<ReelsSymbolOrder>(SlotViewResources::SymbolOrder);
    ASSERT_NE(order, nullptr);
    std::vector<std::string> expected = Testing::BaseSymbols();
    // The challenge is an extra symbol without a base texture, so it stands after the six base
    // names, at position 6.
    expected.push_back("challenge");
    EXPECT_EQ(order->list, expected);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*order)[i], expected[i]);
        EXPECT_EQ(order->IndexOf(expected[i]), static_cast<int>(i));
    }
    EXPECT_EQ(order->IndexOf("unicorn"), -1);
    EXPECT_EQ(order->IndexOf(""), -1);
    // The size itself is the first position outside the list, so this checks the exact edge of the
    // range.
    EXPECT_THROW((*order)[expected.size()], Engine::IndexOutOfRangeException);
}

TEST_F(ReelsAssetTypesTest, TheShippedBaseTexturesAreTheSymbolPicturesInOrder) {
    UseShippedResources();
    const auto symbols =
        Engine::AssetDatabase::Shared().Load<ReelSymbolTextures>(SlotViewResources::BaseSymbolTextures);
    ASSERT_NE(symbols, nullptr);
    ASSERT_EQ(symbols->textures.size(), Testing::BaseSymbols().size());
    for (std::size_t i = 0; i < symbols->textures.size(); ++i) {
        ASSERT_NE(symbols->textures[i], nullptr) << Testing::BaseSymbols()[i];
        // The size check alone would pass with two pictures swapped; comparing names ties each
        // position to its symbol.
        EXPECT_EQ(symbols->textures[i]->name(), Testing::BaseSymbols()[i]) << "texture i is symbol i";
        EXPECT_EQ(symbols->textures[i]->height(), SlotReelView::SymbolHeight);
        EXPECT_EQ(symbols->textures[i]->width(), symbols->textures[0]->width());
    }
    EXPECT_TRUE(h.log.Texts(Engine::LogType::Warning).empty());
}

TEST_F(ReelsAssetTypesTest, APictureThatDoesNotLoadKeepsItsPlaceAsNull) {
    // Registered straight from memory, so "Art/Here" loads without a picture file.
    auto tile = Testing::Tile(Engine::Color(1, 0, 0));
    Engine::AssetDatabase::Shared().Register("Art/Here", tile);
    h.resources->Add(
        "Symbols.json",
        R"({"$type": "ReelSymbolTextures", "textures": ["Art/Here", "Art/Missing", null, "Art/Here"]})");
    const auto symbols = Engine::AssetDatabase::Shared().Load<ReelSymbolTextures>("Symbols");
    ASSERT_NE(symbols, nullptr);
    EXPECT_EQ(symbols->textures,
              (std::vector<std::shared_ptr<Engine::Texture2D>>{tile, nullptr, nullptr, tile}));
    // Two places are null but only "Art/Missing" warns: a null entry in the JSON is never passed
    // to the database.
    EXPECT_EQ(h.log.Texts(Engine::LogType::Warning).size(), 1u) << "the database says which is missing";
}

TEST_F(ReelsAssetTypesTest, BadDataDoesNotLoad) {
    h.resources->Add("NotAnArray.json", R"({"$type": "ReelSymbolTextures", "textures": "Art/Here"})");
    // The first entry is a good path and the second a number, so a reader that loaded while
    // checking would already have asked for "Art/Here"; the last expectation of this test relies
    // on that.
    h.resources->Add("NotAPath.json", R"({"$type": "ReelSymbolTextures", "textures": ["Art/Here", 4]})");
    h.resources->Add("BadOrder.json", R"({"$type": "ReelsSymbolOrder", "list": "gold"})");
    for (const char* path : {"NotAnArray", "NotAPath", "BadOrder"}) {
        EXPECT_EQ(Engine::AssetDatabase::Shared().Load(path), nullptr) << path;
    }
    EXPECT_EQ(h.log.Texts(Engine::LogType::Error).size(), 3u);
    EXPECT_FALSE(Engine::AssetDatabase::Shared().IsLoaded("Art/Here")) << "nothing loaded for bad data";
}

TEST_F(ReelsAssetTypesTest, RegisteringAgainChangesNothing) {
    // The fixture's constructor has registered the types already, so this is the second call.
    RegisterReelsAssetTypes();
    h.resources->Add("Order.json", R"({"$type": "ReelsSymbolOrder", "list": ["a", "b"]})");
    const auto order = Engine::AssetDatabase::Shared().Load<ReelsSymbolOrder>("Order");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->IndexOf("b"), 1);
}

}  // namespace
}  // namespace Tovu::Slot
