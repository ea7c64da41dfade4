/*
 * Plays each coin fountain in the engine harness and watches its particle system from the first
 * throw until the object removes itself. The templates are registered, one is instantiated by
 * path, simulated time is run, and then the live coins and their images are counted. One test
 * compares the sizes, while the other two cover a registered coin picture and its absence.
 */
#include "slot/effects/CoinsFountainTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticlesAutoDestroy.h"
#include "engine/ui/Image.h"
#include "slot/effects/ParticleIcons.h"
#include "slot/gfx/FlyEffectTestSupport.h"
#include "slot/gfx/IconArt.h"

namespace Tovu::Slot {
namespace {

using Engine::Ref;

class CoinsFountainTemplatesTest : public GFX::Testing::FlyEffectTest {
protected:
    Engine::GameObject* Make(const char* path) {
        return Engine::TemplateRegistry::Shared().Instantiate(path, Place("Reels", Engine::Vec2(0, -100)));
    }
    // The most coins the fountain had in the air at once, over `seconds`.
    int MostCoins(Engine::ParticleSystem* coins, double seconds) {
        int most = 0;
        // The condition never holds, so the run lasts the full `seconds` and the lambda serves
        // only to sample the count and keep the highest.
        h.RunUntil(
            [&] {
                most = std::max(most, coins->particleCount());
                return false;
            },
            seconds);
        return most;
    }
};

TEST_F(CoinsFountainTemplatesTest, ThreeSizesOfFountainThatRemoveThemselvesWhenTheirCoinsAreDone) {
    RegisterCoinsFountainTemplates();
    std::vector<int> coinsBySize;
    for (const char* path :
         {CoinsFountainPaths::Big, CoinsFountainPaths::Medium, CoinsFountainPaths::Small}) {
        // Held by a Ref, not a plain pointer, because the object is expected to destroy itself and
        // is still asked IsAlive afterwards.
        Ref<Engine::GameObject> fountain(Make(path));
        ASSERT_TRUE(fountain.IsAlive()) << path;
        EXPECT_NE(fountain->GetComponent<Engine::ParticlesAutoDestroy>(), nullptr) << path;
        auto* coins = fountain->GetComponentInChildren<Engine::ParticleSystem>();
        ASSERT_NE(coins, nullptr) << path;
        coinsBySize.push_back(MostCoins(coins, 0.5));
        // The last coins of the biggest fountain are thrown 0.3 s in and fall for up to 1.7 s.
        h.RunFor(1.6);
        // The 0.5 s of counting plus 1.6 s makes 2.1 s, just past the 0.3 + 1.7 = 2.0 s the
        // biggest fountain needs.
        EXPECT_FALSE(fountain.IsAlive()) << path;
    }
    ASSERT_EQ(coinsBySize.size(), 3u);
    // The entries follow the order of the path list above: big, medium, small.
    EXPECT_GT(coinsBySize[0], coinsBySize[1]);
    EXPECT_GT(coinsBySize[1], coinsBySize[2]);
    EXPECT_GT(coinsBySize[2], 0);
    EXPECT_TRUE(failures.empty());
}

TEST_F(CoinsFountainTemplatesTest, WithTheCoinPictureEachCoinIsAnIconInPlaceOfADisc) {
    auto coin = Engine::Sprite::Placeholder("Coin", Engine::Vec2(64, 64));
    Engine::AssetDatabase::Shared().Register(GFX::IconArt::Coin, coin);
    RegisterCoinsFountainTemplates();
    Engine::GameObject* fountain = Make(CoinsFountainPaths::Small);
    auto* coins = fountain->GetComponentInChildren<Engine::ParticleSystem>();
    h.RunFor(0.2);
    // ParticleIcons switches the disc renderer off in its Start when it has an icon, so a coin is
    // not drawn twice.
    EXPECT_FALSE(coins->renderer().enabled());
    int shown = 0;
    for (Engine::Image* image : coins->GetComponentsInChildren<Engine::Image>()) {
        EXPECT_EQ(image->sprite(), coin);
        ++shown;
    }
    EXPECT_EQ(shown, coins->particleCount());
    EXPECT_GT(shown, 0);
}

TEST_F(CoinsFountainTemplatesTest, WithoutThePictureTheCoinsAreGoldDiscs) {
    RegisterCoinsFountainTemplates();
    Engine::GameObject* fountain = Make(CoinsFountainPaths::Medium);
    auto* coins = fountain->GetComponentInChildren<Engine::ParticleSystem>();
    h.RunFor(0.2);
    EXPECT_TRUE(coins->renderer().enabled());
    EXPECT_TRUE(coins->GetComponentsInChildren<Engine::Image>().empty());
    // A null icon makes ParticleIcons leave Start and Update early, which keeps the disc renderer
    // on and creates no images.
    EXPECT_EQ(coins->GetComponent<ParticleIcons>()->icon, nullptr);
}

}  // namespace
}  // namespace Tovu::Slot
