/*
 * Checks which template and sound each fountain size leads to, and that the component leaves its
 * fountains in place. The fixture swaps the real templates for bare named objects, so the tests
 * depend on no particles; the last test reads a fresh component to see the default paths.
 */
#include "slot/effects/CoinsFountainEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/TemplateRegistry.h"
#include "slot/gfx/FlyEffectTestSupport.h"

namespace Tovu::Slot {
namespace {

using Type = CoinsFountainEffect::Type;

class CoinsFountainEffectTest : public GFX::Testing::FlyEffectTest {
protected:
    CoinsFountainEffectTest() {
        // Each stub names its object after its own path, so a child's name later tells which
        // template was instantiated.
        for (const char* path : {"Test/Big", "Test/Medium", "Test/Small"}) {
            Engine::TemplateRegistry::Shared().Register(path, [path](Engine::Transform* parent) {
                return Engine::GameObject::CreateUI(path, parent);
            });
        }
        parent = Place("Reels", Engine::Vec2(0, -100));
        fountain = Engine::GameObject::Create("Effects", h.scene())->AddComponent<CoinsFountainEffect>();
        fountain->big = "Test/Big";
        fountain->medium = "Test/Medium";
        fountain->small = "Test/Small";
        fountain->parent = parent;
    }

    Engine::RectTransform* parent = nullptr;
    CoinsFountainEffect* fountain = nullptr;
};

TEST_F(CoinsFountainEffectTest, EachSizeShowsItsTemplateUnderTheParentWithItsSound) {
    struct Case {
        Type type;
        const char* path;
        const char* sound;
    };
    // The value 7 matches no enumerator and takes the default branch of both switches, giving the
    // small fountain and its sound.
    const std::vector<Case> cases = {{Type::Big, "Test/Big", "reels_big_coins_win_v2"},
                                     {Type::Medium, "Test/Medium", "reels_big_coins_win_v2"},
                                     {Type::Small, "Test/Small", "reels_small_coins_win_v2"},
                                     {static_cast<Type>(7), "Test/Small", "reels_small_coins_win_v2"}};
    for (const Case& c : cases) {
        sound->played.clear();
        // Children from earlier cases stay under the parent, so the count taken here is also the
        // index of the child that Show adds next.
        const int before = parent->childCount();
        EXPECT_EQ(fountain->GetTemplateByType(c.type), c.path);
        EXPECT_STREQ(CoinsFountainEffect::GetSoundByType(c.type), c.sound);
        fountain->Show(c.type);
        ASSERT_EQ(parent->childCount(), before + 1) << c.path;
        EXPECT_EQ(parent->GetChild(before)->gameObject()->name(), c.path);
        EXPECT_EQ(sound->played, std::vector<std::string>{c.sound});
    }
    // The fountain never removes what it made.
    h.RunFor(1);
    // One child for each of the four cases. The stubs carry no ParticlesAutoDestroy, so a missing
    // child would mean the component had removed it.
    EXPECT_EQ(parent->childCount(), 4);
}

TEST_F(CoinsFountainEffectTest, TheDefaultTemplatesAreTheRegisteredFountains) {
    // The fixture's own component has its paths overwritten, so the defaults have to be read from
    // a new one.
    const CoinsFountainEffect* fresh =
        Engine::GameObject::Create("Fresh", h.scene())->AddComponent<CoinsFountainEffect>();
    EXPECT_EQ(fresh->big, "Effects/CoinsFountain/Big");
    EXPECT_EQ(fresh->medium, "Effects/CoinsFountain/Medium");
    EXPECT_EQ(fresh->small, "Effects/CoinsFountain/Small");
}

}  // namespace
}  // namespace Tovu::Slot
