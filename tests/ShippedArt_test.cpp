// The placeholder pictures that ship in resources/ (scripts/make-placeholder-art.py makes them) load through
// the engine's image assets at the sizes the slot draws them.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/render/ImageAssets.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu {
namespace {

// Checks the art through the same shared registry and provider that path lookups in the engine
// use, so a test needs only a resource path without a directory. The fixture sets up both before
// each test body runs. One test then walks a table of paths, comparing sizes and finally the error
// log, while the other reads single alpha values out of the decoded pixels.
class ShippedArtTest : public ::testing::Test {
protected:
    // The harness member `h` is constructed before this body runs, so the loaders and the provider
    // are installed with the engine harness already in place.
    ShippedArtTest() {
        Engine::ImageAssets::RegisterFileLoaders(Engine::AssetTypeRegistry::Shared());
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    }

    // Pixels are four bytes each, row after row, with alpha as the fourth. In a 256 x 256 texture,
    // (255, 255) gives (255 * 256 + 255) * 4 + 3 = 262143, the last byte of 262144. Coordinates
    // must be non-negative, since the cast to an unsigned type would turn a negative one into a
    // huge offset.
    static int Alpha(const Engine::Texture2D& texture, int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width()) +
                                static_cast<std::size_t>(x)) *
                                   4 +
                               3;
        return texture.pixels().at(at);
    }

    Engine::EngineHarness h;
};

// A size of 0 is any size: the pictures whose size the game does not fix.
struct Picture {
    const char* path;
    int width;
    int height;
};

TEST_F(ShippedArtTest, EveryPictureLoadsAtItsSize) {
    const Picture pictures[] = {
        {"Art/Reels/Symbols/gold", 256, 256},
        {"Art/Reels/Symbols/big_gold", 256, 256},
        {"Art/Reels/Symbols/spins", 256, 256},
        {"Art/Reels/Symbols/attack", 256, 256},
        {"Art/Reels/Symbols/loot", 256, 256},
        {"Art/Reels/Symbols/defense", 256, 256},
        {"Art/Reels/Symbols/challenge", 256, 256},
        {"Art/Reels/StripBlur", 256, 6 * 256},
        {"Art/Slot/Frame", 0, 0},
        {"Art/Slot/Background", 0, 0},
        {"Art/Buttons/Spin", 0, 0},
        {"Art/Buttons/Bet", 0, 0},
        {"Art/Buttons/Menu", 0, 0},
        {"Art/Icons/Coin", 128, 128},
        {"Art/Icons/Spin", 128, 128},
        {"Art/Icons/Shield", 128, 128},
        {"Art/Icons/Attack", 128, 128},
        {"Art/Icons/Loot", 128, 128},
        {"Art/Icons/Sparkle", 0, 0},
        {"Art/Transitions/AttackLoadPanel", 0, 0},
        {"Art/Transitions/LootLoadPanel", 0, 0},
        {"Art/Transitions/SuperBackground", 0, 0},
        {"Art/Transitions/ScrollBand", 0, 0},
        {"Art/Transitions/PlayerFrame", 0, 0},
        {"Art/Transitions/Versus", 0, 0},
        {"Art/Transitions/SuperAttacker", 0, 0},
        {"Art/Transitions/SuperLooter", 0, 0},
        {"Art/Popups/CollectPanel", 0, 0},
        {"Art/Popups/CollectGlow", 0, 0},
        {"Art/Popups/Ribbon", 0, 0},
        {"Art/Popups/Button", 0, 0},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.path);
        const auto texture = Engine::ImageAssets::LoadTexture(picture.path);
        // A null texture ends the whole test here, so later rows go unchecked; a wrong size only
        // records a failure and the loop continues.
        ASSERT_NE(texture, nullptr);
        EXPECT_GT(texture->width(), 0);
        EXPECT_GT(texture->height(), 0);
        // Width alone decides whether the size is compared, so a row must give both numbers or
        // leave both at 0.
        if (picture.width != 0) {
            EXPECT_EQ(texture->width(), picture.width);
            EXPECT_EQ(texture->height(), picture.height);
        }
    }
    // Also catches a picture that loads but logs an error on the way.
    EXPECT_TRUE(h.log.Texts(Engine::LogType::Error).empty());
}

TEST_F(ShippedArtTest, ReelTilesAreOpaqueAndTheFrameIsOpenInTheMiddle) {
    // Tiles fill their square, so the reel strip has no holes; the frame's window shows the reels behind it.
    for (const char* path :
         {"Art/Reels/Symbols/gold", "Art/Reels/Symbols/challenge", "Art/Reels/StripBlur"}) {
        SCOPED_TRACE(path);
        const auto tile = Engine::ImageAssets::LoadTexture(path);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(Alpha(*tile, 0, 0), 255);
        // With the first check this samples two diagonal corners; for the blur strip this one is
        // (255, 1535).
        EXPECT_EQ(Alpha(*tile, tile->width() - 1, tile->height() - 1), 255);
    }
    const auto frame = Engine::ImageAssets::LoadTexture("Art/Slot/Frame");
    ASSERT_NE(frame, nullptr);
    // The middle follows the frame's own size, whereas the 20 below is a fixed pixel distance that
    // a redrawn frame must still cover with its band.
    EXPECT_EQ(Alpha(*frame, frame->width() / 2, frame->height() / 2), 0);
    EXPECT_EQ(Alpha(*frame, 20, frame->height() / 2), 255);  // the band, inside the frame's 9-slice border
}

}  // namespace
}  // namespace Tovu
