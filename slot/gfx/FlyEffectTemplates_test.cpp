/*
 * Runs the registered templates the way the game does, through AnimatedView::CreateAndAnimate, and
 * checks where the effects appear, when they resolve and what they leave behind. The fixture maps
 * each collect type to its template path and supplies the spin config and event channel that
 * registration takes. The last test skips the flight and instantiates a template directly to look
 * at its icon.
 */
#include "slot/gfx/FlyEffectTemplates.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "slot/gfx/CollectAnimationView.h"
#include "slot/gfx/CollectType.h"
#include "slot/gfx/FlyEffectTestSupport.h"
#include "slot/gfx/IconArt.h"
#include "slot/gfx/SpinsAnimatedView.h"

namespace Tovu::GFX {
namespace {

using Engine::Promise;
using Engine::Ref;
using Engine::Vec2;

// Types whose effect flies to a marker; Spins is left out because its effect stays in place. An
// icon type added to the registration needs an entry here to be covered.
const std::vector<std::string> kIconFlights = {
    CollectType::AttackerBar, CollectType::LooterBar,  CollectType::DefenderBar, CollectType::Shield1,
    CollectType::Shield2,     CollectType::Shield3,    CollectType::Shields,     CollectType::TopBarGold,
    CollectType::SpinsBar,    CollectType::TopBarSpins};

class FlyEffectTemplatesTest : public Testing::FlyEffectTest {
protected:
    FlyEffectTemplatesTest() {
        spins = std::make_shared<User::SpinConfig>();
        channel = std::make_shared<Core::Events::GameEventArg>();
        for (const std::string& type : kIconFlights) {
            rewards->paths[type] = FlyEffectPaths::Of(type);
        }
        rewards->paths[CollectType::Spins] = FlyEffectPaths::Of(CollectType::Spins);
        from = Place("Reel", Vec2(0, -250));
    }
    // Called by each test instead of the constructor, which lets a test set up assets beforehand.
    void Register() { RegisterFlyEffectTemplates(spins, channel); }

    std::shared_ptr<User::SpinConfig> spins;
    std::shared_ptr<Core::Events::GameEventArg> channel;
    Engine::RectTransform* from = nullptr;
};

TEST_F(FlyEffectTemplatesTest, EveryIconFlightLandsOnItsMarkerWithinEightTenthsOfASecond) {
    Register();
    for (const std::string& type : kIconFlights) {
        Engine::RectTransform* marker = Marker(type, Vec2(180, 420));
        const Promise<> p = AnimatedView::CreateAndAnimate(
            AnimatedGFXData::Create().From(from).To(type).SetDestroyOnComplete(true));
        // Starting a flight puts the effect under its destination, so it is looked up below the
        // marker and not below `from`.
        auto* view = marker->gameObject()->GetComponentInChildren<CollectAnimationView>();
        ASSERT_NE(view, nullptr) << type;
        Ref<CollectAnimationView> effect(view);
        // Read now, because the effect no longer exists when the flight is over.
        const float duration = view->animData->duration;
        EXPECT_GE(duration, 0.6f) << type;
        EXPECT_LE(duration, 0.8f) << type;
        // Until the art lands the icon is a plain box of its colour.
        auto* icon = view->GetComponentInChildren<Engine::Image>();
        ASSERT_NE(icon, nullptr) << type;
        EXPECT_EQ(icon->sprite(), nullptr) << type;
        EXPECT_NE(icon->color(), Engine::Color::White()) << type;
        // The extra 0.05 s covers the frame on which the tween ends.
        h.RunFor(duration + 0.05);
        EXPECT_TRUE(p.IsResolved()) << type;
        h.Tick();
        EXPECT_FALSE(effect.IsAlive()) << type;
        // Its sparkle trail fades out at the marker.
        EXPECT_NE(marker->gameObject()->GetComponentInChildren<Engine::ParticleSystem>(), nullptr) << type;
        // The trail stays 0.5 s after the landing, so it must be there just after the effect is
        // gone and removed by the end of this run.
        h.RunFor(0.6);
        EXPECT_EQ(marker->gameObject()->GetComponentInChildren<Engine::ParticleSystem>(), nullptr) << type;
        // Takes this marker out of play before the next type is tried.
        marker->gameObject()->SetActive(false);
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(FlyEffectTemplatesTest, TheSpinsEffectShowsItsTextInPlaceAndUpdatesTheBalanceAfterThreeSeconds) {
    Register();
    // The effect plays where it was made, but like every flight it needs the marker of its type.
    Marker(CollectType::Spins, Vec2(0, 420));
    spins->value.balance = 30;
    spins->value.maxBalance = 20;
    std::vector<std::string> raised;
    // The cast throws unless the event carries a std::string, so this checks the type of the
    // argument as well as its text.
    channel->RegisterListener(
        [&](const std::any& text) { raised.push_back(std::any_cast<std::string>(text)); });
    int notified = 0;
    spins->Updated.Add([&](const User::SpinData&) { ++notified; });
    const Promise<> p = AnimatedView::CreateAndAnimate(AnimatedGFXData::Create()
                                                           .From(from)
                                                           .To(CollectType::Spins)
                                                           .SetDestroyOnComplete(true)
                                                           .ExtraData(std::string("+10")));
    // Found under `from`: this effect is not moved to its marker.
    auto* view = from->gameObject()->GetComponentInChildren<SpinsAnimatedView>();
    ASSERT_NE(view, nullptr);
    Ref<SpinsAnimatedView> effect(view);
    // The label gets its text when its component starts, which takes a frame.
    h.Tick();
    EXPECT_EQ(view->GetComponentInChildren<Engine::Text>()->text(), "+10");
    EXPECT_EQ(rewards->rewardSounds, std::vector<std::string>{CollectType::Spins});
    // A little over 0.7 s is still short of the animator's 0.8 s state; another 0.2 s goes past
    // it.
    h.RunFor(0.7);
    EXPECT_TRUE(p.IsPending());
    h.RunFor(0.2);
    EXPECT_TRUE(p.IsResolved());
    h.Tick();
    EXPECT_FALSE(effect.IsAlive());
    // The effect is already destroyed, yet the balance has not been announced. The update comes
    // later, by about 0.9 + 2.2 = 3.1 s, so it does not depend on the effect being alive.
    EXPECT_EQ(notified, 0);
    h.RunFor(2.2);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(raised, std::vector<std::string>{"+10"});
    EXPECT_TRUE(failures.empty());
}

// With a sprite registered under the coin's path, the icon must use that sprite with a white tint
// instead of the gold of the plain box.
TEST_F(FlyEffectTemplatesTest, AnIconThatIsThereIsShownAsItIs) {
    auto coin = Engine::Sprite::Placeholder("Coin", Vec2(64, 64));
    Engine::AssetDatabase::Shared().Register(IconArt::Coin, coin);
    Register();
    Engine::GameObject* made =
        Engine::TemplateRegistry::Shared().Instantiate(FlyEffectPaths::Of(CollectType::TopBarGold), from);
    auto* icon = made->GetComponentInChildren<Engine::Image>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite(), coin);
    EXPECT_EQ(icon->color(), Engine::Color::White());
}

}  // namespace
}  // namespace Tovu::GFX
