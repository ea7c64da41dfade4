/*
 * Drives a ToggleView over a shared BoolVar with real taps, checking the flag, the picture and the
 * notifications together. The fixture wires the view inside a build scope, then SetUp subscribes a
 * recorder and runs one frame before each test. Taps land at (25, 25), inside the 50×50 image.
 */
#include "core/views/ToggleView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/variables/BoolVar.h"
#include "engine/device/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::UI {
namespace {

using Engine::Image;
using Engine::Rect;
using Engine::Sprite;
using Engine::Vec2;

class ToggleViewTest : public Engine::UiTesting::UiTest {
protected:
    ToggleViewTest() : music(std::make_shared<Core::BoolVar>(true)) {
        music->prefsKey = "music";
        auto* canvas = MakeCanvas("C");
        // Until this scope closes at the end of the constructor the view does not wake, so its
        // first enable already finds the flag and both sprites.
        Engine::SceneManager::BuildScope build;
        image = MakeBox("Music", canvas->transform(), Rect(0, 0, 50, 50));
        toggle = image->gameObject()->AddComponent<ToggleView>();
        toggle->data = music;
        toggle->spriteOn = on;
        toggle->spriteOff = off;
    }
    void SetUp() override {
        music->Updated.Add([this](bool v) { seen.push_back(v); });
        h.Tick();
    }

    std::shared_ptr<Core::BoolVar> music;
    std::shared_ptr<Sprite> on = Sprite::Placeholder("on", Vec2(50, 50));
    std::shared_ptr<Sprite> off = Sprite::Placeholder("off", Vec2(50, 50));
    Image* image = nullptr;
    ToggleView* toggle = nullptr;
    std::vector<bool> seen;
};

TEST_F(ToggleViewTest, AClickTurnsTheFlagOverWithANotificationAndShowsItsPicture) {
    EXPECT_EQ(toggle->targetGraphic(), image);
    EXPECT_EQ(image->sprite(), on) << "an enable shows the flag";
    Tap({25, 25});
    EXPECT_FALSE(music->value);
    EXPECT_EQ(image->sprite(), off);
    Tap({25, 25});
    EXPECT_TRUE(music->value);
    EXPECT_EQ(image->sprite(), on);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Engine::Prefs::GetString("music").empty()) << "nothing is stored without autoSave";
}

TEST_F(ToggleViewTest, WithAutoSaveEachClickIsStored) {
    toggle->autoSave = true;
    Tap({25, 25});
    const std::string stored = Engine::Prefs::GetString("music");
    ASSERT_FALSE(stored.empty());
    // It starts at true, the opposite of what the click stored, so the false below can only come
    // from Load.
    auto reloaded = std::make_shared<Core::BoolVar>(true);
    reloaded->prefsKey = "music";
    EXPECT_TRUE(reloaded->Load());
    EXPECT_FALSE(reloaded->value);
}

TEST_F(ToggleViewTest, ChangesMadeElsewhereShowAtTheNextEnableAndANonInteractableSwitchIgnoresClicks) {
    music->SetAndNotify(false);
    // The flag is already false here, but the view reads it on enable and after its own clicks,
    // not on Updated.
    EXPECT_EQ(image->sprite(), on);
    toggle->set_enabled(false);
    toggle->set_enabled(true);
    EXPECT_EQ(image->sprite(), off);
    toggle->set_interactable(false);
    Tap({25, 25});
    // Press is called without a pointer, so the refusal has to hold in the view and not just in
    // hit testing. The single false in `seen` comes from SetAndNotify above.
    toggle->Press();
    EXPECT_FALSE(music->value);
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace Tovu::UI
