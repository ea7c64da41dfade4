/*
 * Checks the built objects more than the spin logic: names, art, highlight id, banner, animator
 * triggers and auto badge. A test that needs other wiring or art sets it before Build(), since the
 * builder copies the wiring and loads the art while building. The badge test also drives presses
 * over frames, because the badge changes only through the animator's events.
 */
#include "slot/spinbutton/SpinButtonBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ui/HighlightCanvas.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/render/ImageAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "slot/spinbutton/SpinButtonTestSupport.h"

namespace Tovu::Slot {
namespace {

using Engine::GameObject;
using Engine::Vec2;
using Testing::SpinButtonTest;

// Looks at direct children only and returns the first with that name, or null. It walks the
// transform, so it also finds inactive children such as the hidden badge.
GameObject* Child(const Engine::Transform* parent, const char* name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        if (GameObject* child = parent->GetChild(i)->gameObject(); child->name() == name) {
            return child;
        }
    }
    return nullptr;
}

TEST_F(SpinButtonTest, TheControllerMakesTheNamedPressableWithItsArtHighlightAndBanner) {
    auto art = Engine::Sprite::Placeholder("Spin", Vec2(288, 144));
    Engine::AssetDatabase::Shared().Register(SpinButtonNames::Art, art);
    // Both differ from the defaults, 1 and (0, -250), so a value that was not passed on would
    // show.
    wiring.longPressThreshold = 0.75f;
    wiring.position = Vec2(0, -260);
    Build();

    EXPECT_EQ(controller->gameObject()->name(), SpinButtonNames::Controller);
    EXPECT_EQ(controller->transform()->parent(), canvas->transform());
    EXPECT_EQ(controller->gameObject()->rectTransform()->anchoredPosition(), Vec2(0, -260));
    EXPECT_EQ(controller->requestSpinEvent, wiring.requestSpinEvent);
    EXPECT_EQ(controller->autoSpin, wiring.autoSpin);
    EXPECT_EQ(controller->isSpinning, wiring.isSpinning);
    EXPECT_EQ(controller->autoSpinUnlocked, wiring.autoSpinUnlocked);

    UI::LongPressButton* button = Button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gameObject()->name(), SpinButtonNames::Button);
    EXPECT_EQ(GameObject::Find(SpinButtonNames::Button), button->gameObject());
    EXPECT_EQ(button->GetComponent<Engine::Image>()->sprite(), art);
    EXPECT_EQ(button->longPressThreshold, 0.75f);
    EXPECT_EQ(button->GetComponent<UI::HighlightCanvas>()->id, "SpinButton");
    EXPECT_EQ(Child(button->transform(), "SpinLabel"), nullptr) << "the art carries its own word";

    GameObject* banner = Child(button->transform(), SpinButtonNames::Banner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(button->holdForAutoSpinBanner.Get(), banner->GetComponent<Engine::Text>());
    // The builder leaves the long press locked, so this holds only because the controller applied
    // the unlock flag.
    EXPECT_TRUE(button->AllowLongPress());
    EXPECT_EQ(banner->GetComponent<Engine::Text>()->color().a, 1.f);
    EXPECT_FALSE(banner->GetComponent<Engine::Text>()->raycastTarget()) << "only the picture takes presses";

    ASSERT_NE(button->animator.Get(), nullptr);
    std::vector<std::string> triggers;
    for (const auto& parameter : button->animator->parameters()) {
        triggers.push_back(parameter.name);
    }
    // Vectors compare element by element, so the order must also follow the parameters in the
    // controller text.
    EXPECT_EQ(triggers,
              (std::vector<std::string>{"reset", "back", "press", "long_press", "auto", "disable", "idle"}));
}

TEST_F(SpinButtonTest, TheShippedArtLoads) {
    // Provider and loaders must both be in place before Build(), which loads the art; a failed
    // load would leave the sprite null.
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    Engine::ImageAssets::RegisterFileLoaders(Engine::AssetTypeRegistry::Shared());
    Build();
    EXPECT_NE(Button()->GetComponent<Engine::Image>()->sprite(), nullptr);
}

TEST_F(SpinButtonTest, WithoutArtTheButtonIsALabelledBox) {
    // Calls the inner builder directly, with no controller and no art registered by this test.
    UI::LongPressButton* plain = BuildLongPressSpinButton(canvas->transform());
    EXPECT_EQ(plain->GetComponent<Engine::Image>()->sprite(), nullptr);
    GameObject* label = Child(plain->transform(), "SpinLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Engine::Text>()->text(), "SPIN");
}

TEST_F(SpinButtonTest, TheBannerHidesWhileAutoSpinIsLocked) {
    wiring.autoSpinUnlocked->value = false;
    Build();
    // The banner object still exists; only its alpha is 0, against 1 when unlocked.
    EXPECT_EQ(Button()->holdForAutoSpinBanner->color().a, 0.f);
}

TEST_F(SpinButtonTest, TheAutoBadgeShowsWhileTheButtonIsInItsLongPressLook) {
    Build();
    GameObject* badge = Child(Button()->transform(), SpinButtonNames::AutoLabel);
    ASSERT_NE(badge, nullptr);
    // Gives the animator time to enter its default state, whose event carries 0.
    h.RunFrames(2);
    EXPECT_FALSE(badge->activeSelf());
    Down();
    // Reaching the threshold triggers the auto look, but the badge follows only once the animator
    // has run, hence the frames after Up().
    Hold(kThresholdFrames);
    Up();
    h.RunFrames(2);
    EXPECT_TRUE(badge->activeSelf());
    FinishSpin();
    // This tap ends auto-spin and leaves the long-pressed state, so an event with 0 hides the
    // badge.
    Tap();
    h.RunFrames(2);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_TRUE(h.log.Texts(Engine::LogType::Warning).empty());
}

}  // namespace
}  // namespace Tovu::Slot
