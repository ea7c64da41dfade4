/*
 * Builds the slot view on a test canvas and checks its wiring, its behaviour without art, and the
 * pixels it draws. The fixture registers the file loaders, builds the view and drives stops to
 * their end; each test chooses its resources before calling Build, because the builder loads them
 * at once. Two tests read the shipped resource directory, while the other supplies only the data
 * files. The last test compares the rendered windows with the symbol textures point by point, so
 * it covers layout, mask and stop position together.
 */
#include "slot/reels/SlotViewBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/render/ImageAssets.h"
#include "engine/render/RenderTesting.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "slot/anticipation/ReelsAnticipationService.h"
#include "slot/reels/ReelsTestSupport.h"

namespace Tovu::Slot {
namespace {

using Engine::Color;
using Engine::Rect;
using Engine::Texture2D;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string, so a wrong path shows up only later, when the asset is used.
std::string ReadResource(const std::string& path) {
    std::ifstream in(std::string(TOVU_RESOURCES_DIR) + "/" + path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SlotViewBuilderTest : public Engine::RenderTesting::RenderTest {
protected:
    // Registers the loaders for pictures, sounds and anticipation data. The reels' own asset types
    // are left out because BuildSlotView registers them.
    SlotViewBuilderTest() {
        auto& types = Engine::AssetTypeRegistry::Shared();
        Engine::ImageAssets::RegisterFileLoaders(types);
        Engine::AudioClip::RegisterFileLoaders(types);
        Anticipation::RegisterAnticipationAssetTypes(types);
    }

    // Has to run before Build. A test that skips it gets only what it adds to the harness's
    // resources itself.
    void UseShippedResources() {
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    }

    SlotView* Build() {
        canvas = MakeCanvas("GameCanvas");
        // The text table stays null. The sound service is the fixture's recorder, so a test can
        // check that each reel received this very object.
        SlotViewSettings settings;
        settings.sfxOn = std::make_shared<Core::BoolVar>();
        settings.soundService = sound;
        return BuildSlotView(canvas->transform(), settings);
    }

    // Runs a stop to its end.
    bool Stop(SlotView* view, std::vector<std::string> symbols,
              std::shared_ptr<Anticipation::SlotAnticipationData> anticipation) {
        // The empty list of extra symbols equals what Init built from, so the stop leaves the
        // strips as they are.
        Engine::RoutineHandle stop =
            view->StartRoutine(view->StopSpin(std::move(symbols), std::move(anticipation), {}));
        // The limit turns a stop that never finishes into a false result instead of an endless
        // test.
        return h.RunUntil([&] { return !stop.IsRunning(); }, 10);
    }

    // The share of sample points inside `window` (canvas units, one per pixel) whose colour is that of
    // `tile`, laid over the window's own background colour, within a tolerance.
    double Match(const Rect& window, const Texture2D& tile, Color background) const {
        constexpr int kSamples = 24;
        // Keeps the samples off the window's rim, where the mask's edge and filtering blend
        // colours.
        constexpr float kInset = 3;
        int matches = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
            for (int sx = 0; sx < kSamples; ++sx) {
                // The half step samples the middle of each grid cell: the fractions run from about
                // 0.02 to 0.98 and never touch 0 or 1.
                const float fx = (static_cast<float>(sx) + 0.5f) / kSamples;
                const float fy = (static_cast<float>(sy) + 0.5f) / kSamples;
                const float px = window.x + kInset + fx * (window.width - 2 * kInset);
                const float py = window.y + kInset + fy * (window.height - 2 * kInset);
                // Taken from the inset position and not from fx, because the tile covers the whole
                // window. In a window 144 wide the first sample is at 5.875, so u is about 0.041
                // and a tile of 256 is read at column 10.
                const float u = (px - window.x) / window.width;
                const float v = (py - window.y) / window.height;
                const int tx =
                    std::min(tile.width() - 1, static_cast<int>(u * static_cast<float>(tile.width())));
                // Window coordinates grow upwards while texture rows count from the top, hence 1 -
                // v: a point near the window's top reads a row near 0. The clamp keeps a
                // rounded-up value inside the tile.
                const int ty = std::min(tile.height() - 1,
                                        static_cast<int>((1 - v) * static_cast<float>(tile.height())));
                const Color texel = tile.GetPixel(tx, ty);
                // Blends the texel over the window colour as the renderer does: at alpha 0.25 the
                // result is a quarter texel and three quarters background. Without this, the
                // transparent parts of a symbol would count as mismatches.
                const Color expected(texel.r * texel.a + background.r * (1 - texel.a),
                                     texel.g * texel.a + background.g * (1 - texel.a),
                                     texel.b * texel.a + background.b * (1 - texel.a));
                const Color got = At(static_cast<int>(px), static_cast<int>(py));
                matches += Engine::RenderTesting::Near(got, expected, 0.12f) ? 1 : 0;
            }
        }
        // Out of 24 * 24 = 576 points, 519 matches give just over 0.9 and 518 just under.
        return static_cast<double>(matches) / (kSamples * kSamples);
    }

    Engine::Canvas* canvas = nullptr;
    std::shared_ptr<Testing::RecordingSoundService> sound =
        std::make_shared<Testing::RecordingSoundService>();
};

TEST_F(SlotViewBuilderTest, BuildsThreeMaskedReelsOverTheShippedAssets) {
    UseShippedResources();
    SlotView* view = Build();
    ASSERT_EQ(view->slotReelViews.size(), 3u);
    ASSERT_NE(view->baseSymbolTextures, nullptr);
    EXPECT_EQ(view->baseSymbolTextures->textures.size(), 6u);
    ASSERT_NE(view->winText.Get(), nullptr) << "found when the view woke";
    ASSERT_NE(view->animationParent(), nullptr);
    EXPECT_EQ(view->animationParent()->parent(), view->transform());
    view->ToggleEffectMask.Raise(true);  // nobody listens yet: harmless

    float lastX = -1;
    for (std::size_t i = 0; i < 3; ++i) {
        SlotReelView* reel = view->slotReelViews[i].Get();
        ASSERT_NE(reel, nullptr);
        EXPECT_EQ(reel->gameObject()->name(), "Reel" + std::to_string(i));
        EXPECT_NE(reel->GetComponent<Engine::RectMask2D>(), nullptr);
        EXPECT_EQ(reel->errorSymbol, "defense");
        ASSERT_NE(reel->reelSymbolOrder, nullptr);
        // The base list has six textures, indices 0 to 5, so this name lies one past them: the
        // order also covers a symbol that needs an extra texture.
        EXPECT_EQ(reel->reelSymbolOrder->IndexOf("challenge"), 6);
        EXPECT_NE(reel->blurTex, nullptr);
        EXPECT_EQ(reel->soundService, sound);
        ASSERT_NE(reel->reelsAudioSource.Get(), nullptr);
        ASSERT_NE(reel->reelsAudioSource->clip(), nullptr);
        EXPECT_EQ(reel->reelsAudioSource->clip()->name(), "reels_spinning");
        EXPECT_TRUE(reel->reelsAudioSource->loop());
        EXPECT_FALSE(reel->reelsAudioSource->isPlaying());
        // Left to right, each window one symbol square.
        const Rect window = reel->gameObject()->rectTransform()->WorldRect();
        EXPECT_GT(window.x, lastX);
        lastX = window.x;
        // The world rectangle includes the view's scale, so only its squareness is checked here;
        // the local rectangle below is unscaled and must have the full symbol height.
        EXPECT_FLOAT_EQ(window.width, window.height);
        EXPECT_FLOAT_EQ(reel->gameObject()->rectTransform()->rect().height, SlotReelView::SymbolHeight);
    }
    const Rect whole = view->gameObject()->rectTransform()->WorldRect();
    EXPECT_GE(whole.x, 0);
    EXPECT_LE(whole.xMax(), 540) << "fits the screen";

    // The checks above need no strips; those below do, and the builder leaves them to this call.
    view->Init();
    for (const auto& reel : view->slotReelViews) {
        EXPECT_EQ(reel->symbolsCount(), 6);
        // The height of an item is a fraction of the strip, one sixth for six symbols, not a
        // number of pixels.
        EXPECT_FLOAT_EQ(reel->ItemHeight(), 1.f / 6);
        // The first build places the reels at random, so the test can only ask that some symbol is
        // in view, not which one.
        EXPECT_NE(Testing::VisibleSymbol(*reel), -1);
    }
    EXPECT_TRUE(h.log.Texts(Engine::LogType::Warning).empty());
    EXPECT_TRUE(h.log.Texts(Engine::LogType::Error).empty());
}

TEST_F(SlotViewBuilderTest, MissingArtDrawsPlainAndTheReelsStillSpinAndStop) {
    // The reels' data assets without any picture or sound.
    for (const char* path : {SlotViewResources::BaseSymbolTextures, SlotViewResources::SymbolOrder,
                             SlotViewResources::WinTextAnimator}) {
        // The symbol list still names its textures, but none can be loaded, which gives a list of
        // six empty entries rather than an empty list.
        h.resources->Add(std::string(path) + ".json", ReadResource(std::string(path) + ".json"));
    }
    SlotView* view = Build();
    view->Init();
    for (const auto& reel : view->slotReelViews) {
        EXPECT_EQ(reel->blurTex, nullptr);
        ASSERT_NE(reel->iconsTex(), nullptr) << "a strip of plain tiles";
        // Six missing textures still take six rows of 256, 1536 pixels in all, so stop positions
        // work as they do with real art.
        EXPECT_EQ(reel->iconsTex()->height(), 6 * 256);
    }
    EXPECT_EQ(view->GetComponent<Engine::Image>()->sprite(), nullptr) << "the frame is a plain box";
    view->Spin();
    // Longer than the start sequence of about 0.3 seconds, so all three reels are turning when the
    // stop begins.
    h.RunFor(0.5);
    // Draws while the reels spin without a blurred strip; the frame only has to be produced, its
    // pixels are not compared.
    Draw();
    ASSERT_TRUE(Stop(view, {"attack", "gold", "loot"}, Testing::Anticipation(Testing::Settling())));
    // The middle reel was asked for "gold", which is index 0 in the symbol order.
    EXPECT_EQ(Testing::VisibleSymbol(*view->slotReelViews[1]), 0);
    Draw();
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(SlotViewBuilderTest, EachReelWindowShowsExactlyItsStopSymbol) {
    UseShippedResources();
    SlotView* view = Build();
    view->Init();
    view->Spin();
    h.RunFor(0.6);
    const auto anticipation =
        Engine::AssetDatabase::Shared().Load<Anticipation::SlotAnticipationData>("Anticipation/Fast");
    ASSERT_NE(anticipation, nullptr);
    const std::vector<std::string> symbols{"attack", "gold", "loot"};
    ASSERT_TRUE(Stop(view, symbols, anticipation));
    // The stop routine may end while a reel is still settling, and a strip drawn slightly off its
    // row would spoil the comparison.
    h.RunFor(0.5);  // every settling is over
    Draw();

    const auto& tiles = view->baseSymbolTextures->textures;
    for (std::size_t i = 0; i < 3; ++i) {
        SlotReelView* reel = view->slotReelViews[i].Get();
        const Rect window = reel->gameObject()->rectTransform()->WorldRect();
        const Color background = reel->GetComponent<Engine::Image>()->color();
        // The same index serves the symbol order and the texture list, because no extra symbols
        // were added to the strip.
        const int expected = reel->FindSymbolIndex(symbols[i]);
        ASSERT_GE(expected, 0);
        const double match = Match(window, *tiles[static_cast<std::size_t>(expected)], background);
        EXPECT_GT(match, 0.9) << "reel " << i << " shows " << symbols[i];
        for (std::size_t other = 0; other < tiles.size(); ++other) {
            if (static_cast<int>(other) != expected) {
                // The bound is relative to the right symbol's score: with a match of 0.97 any
                // other tile must stay below 0.77. This guards against a comparison so loose that
                // background alone would pass.
                EXPECT_LT(Match(window, *tiles[other], background), match - 0.2)
                    << "reel " << i << " does not look like symbol " << other;
            }
        }
    }
}

}  // namespace
}  // namespace Tovu::Slot
