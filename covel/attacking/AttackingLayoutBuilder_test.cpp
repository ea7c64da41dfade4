/*
 * Builds the attack screen under a canvas and checks that it is laid out, animated and drawn as
 * play needs it. The fixture holds an engine harness, a canvas and a sound recorder; Build hands
 * the recorder and the super flag in as wiring and steps one frame before it returns the layout.
 * The tests then read positions, set animator triggers, make instances from the registered
 * templates and drive the shield and the pet directly. The drawing test plays a shield-blocked
 * super attack up to a chosen moment and reads pixels.
 */
#include "covel/attacking/AttackingLayoutBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "covel/attacking/AttackShield.h"
#include "covel/attacking/SuperAttackPet.h"
#include "covel/views/BuildItemView.h"
#include "engine/anim/Animator.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/device/Screen.h"
#include "engine/render/ImageAssets.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {
namespace {

// Records only the sounds asked for by id. Every play returns null, so the code under test runs
// without an audio source.
class PetSounds final : public Audio::ISoundService {
public:
    std::vector<std::string> played;
    Engine::AudioSource* Play(const std::string& soundId, float, float, bool, float) override {
        played.push_back(soundId);
        return nullptr;
    }
    Engine::AudioSource* Play(const std::shared_ptr<Engine::AudioClip>&, float, float, bool, float) override {
        return nullptr;
    }
    Engine::AudioSource* PlayMusic(const std::string&, float) override { return nullptr; }
    Engine::AudioSource* PlayDefaultMusic(float) override { return nullptr; }
    void Stop(const std::string&, float) override {}
    void Stop(const std::shared_ptr<Engine::AudioClip>&, float) override {}
};

class ScopedScreenSize {
public:
    // The initialisers read the current size before the body changes it, so the destructor can put
    // it back even when a failed ASSERT leaves the test early. Copying is deleted, as a copy would
    // restore a second time.
    ScopedScreenSize(int width, int height)
        : width_(Engine::Screen::width()), height_(Engine::Screen::height()) {
        Engine::Screen::SetSize(width, height);
    }
    ~ScopedScreenSize() { Engine::Screen::SetSize(width_, height_); }
    ScopedScreenSize(const ScopedScreenSize&) = delete;
    ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;

private:
    int width_;
    int height_;
};

class AttackingLayoutBuilderTest : public ::testing::Test {
protected:
    AttackingLayoutBuilderTest() {
        h.scene();
        canvas = Engine::UiFactory::CreateCanvas("Canvas");
    }
    // Each call builds one more layout under the same canvas; nothing here removes an earlier one.
    AttackingLayout* Build(bool super) {
        AttackingLayoutWiring wiring;
        wiring.soundService = sounds;
        wiring.super = super;
        AttackingLayout* layout = BuildAttackingLayout(canvas->transform(), wiring);
        h.RunFrames(1);
        return layout;
    }

    Engine::EngineHarness h;
    Engine::Canvas* canvas = nullptr;
    std::shared_ptr<PetSounds> sounds = std::make_shared<PetSounds>();
};

TEST_F(AttackingLayoutBuilderTest, LaysOutTheCannonAndTheTargetsOnTheScreen) {
    AttackingLayout* layout = Build(false);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->gameObject()->name(), "AttackingLayout");
    ASSERT_TRUE(layout->cannon && layout->cannonSpawnPoint && layout->upBombTarget &&
                layout->defenderHolder && layout->superDefenseBombTarget);
    const Engine::Vec3 cannon = layout->cannon->position();
    const Engine::Vec3 centre = layout->transform()->position();
    EXPECT_NEAR(cannon.x, centre.x, 1e-3f);
    EXPECT_LT(cannon.y, centre.y - 300) << "at the bottom";
    EXPECT_GT(layout->upBombTarget->position().y, centre.y + 480) << "above the top edge";
    EXPECT_GT(layout->cannonSpawnPoint->position().y, cannon.y);
    EXPECT_TRUE(layout->cannonSpawnPoint->IsChildOf(layout->cannon.Get()));

    Engine::Animator* animator = layout->cannonAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(AttackingLayout::IdleState));
    animator->SetTrigger(AttackingLayout::FireTrigger);
    h.RunFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fire"));
    // No trigger is set for the way back: half a second is enough for the shot to end and return
    // to idle by itself.
    h.RunFor(0.5);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(AttackingLayout::IdleState));
    animator->SetTrigger(AttackingLayout::ExitTrigger);
    h.RunFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Exit"));

    ASSERT_NE(layout->bombAnimationData, nullptr);
    EXPECT_NEAR(layout->bombAnimationData->TimeUntilHit(), 4.69f, 1e-5f);
    ASSERT_TRUE(layout->bombHitShakeEffect && layout->lastBombHitShakeEffect);
    EXPECT_GT(layout->lastBombHitShakeEffect->data.amount, layout->bombHitShakeEffect->data.amount);
    EXPECT_EQ(layout->attackDebugData, nullptr) << "the test switch stays unset in play";
    EXPECT_EQ(layout->GetComponentInChildren<SuperAttackPet>(true), nullptr);
}

TEST_F(AttackingLayoutBuilderTest, RegistersThePartsItPlays) {
    AttackingLayout* layout = Build(false);
    const Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared();
    // animatedBy names the state the part's animator must be in one frame after it is made; null,
    // as for the bomb, asks for no animator.
    struct Part {
        std::string path;
        const char* animatedBy;
    };
    for (const Part& part :
         {Part{layout->bombTemplate, nullptr}, Part{layout->boomTemplate, "Burst"},
          Part{layout->shieldTemplate, "Appear"}, Part{layout->defenderTemplate, "Hidden"}}) {
        SCOPED_TRACE(part.path);
        ASSERT_TRUE(registry.Has(part.path));
        Engine::GameObject* made = registry.Instantiate(part.path, layout->transform());
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made->rectTransform(), nullptr);
        h.RunFrames(1);
        if (part.animatedBy != nullptr) {
            auto* animator = made->GetComponentInChildren<Engine::Animator>(true);
            ASSERT_NE(animator, nullptr);
            EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(part.animatedBy));
        }
    }
}

TEST_F(AttackingLayoutBuilderTest, TheShieldBreaksWhenHit) {
    AttackingLayout* layout = Build(false);
    Engine::GameObject* made =
        Engine::TemplateRegistry::Shared().Instantiate(layout->shieldTemplate, layout->transform());
    auto* shield = made->GetComponent<AttackShield>();
    ASSERT_NE(shield, nullptr);
    h.RunFor(0.5);
    shield->Hit();
    h.RunFrames(1);
    EXPECT_TRUE(shield->animator->GetCurrentAnimatorStateInfo(0).IsName("Break"));
    // The Ref is taken while the object still lives and turns false once it is destroyed; the raw
    // pointer could not be tested after that.
    const Engine::Ref<Engine::GameObject> gone(made);
    h.RunFor(1);
    EXPECT_FALSE(gone) << "a broken shield removes itself";
}

TEST_F(AttackingLayoutBuilderTest, TheSuperScreenHasThePetThatPushesTheButton) {
    AttackingLayout* layout = Build(true);
    SuperAttackPet* pet = layout->GetComponentInChildren<SuperAttackPet>(true);
    ASSERT_NE(pet, nullptr);
    ASSERT_TRUE(pet->animator);
    pet->Fire();
    // Fire acts at once: sound and trigger are checked before a frame runs, since the animator
    // then uses the trigger to enter Push. Comparing the whole list also shows that building the
    // screen played no sound.
    EXPECT_EQ(sounds->played, std::vector<std::string>{SuperAttackPet::PushButtonSound});
    EXPECT_TRUE(pet->animator->IsTriggerSet(pet->triggerFire));
    h.RunFrames(1);
    EXPECT_TRUE(pet->animator->GetCurrentAnimatorStateInfo(0).IsName("Push"));

    Engine::GameObject* holder = pet->transform()->parent()->gameObject();
    pet->Hide();
    EXPECT_FALSE(holder->activeSelf());
}

// The ratio of width to height decides: 540 / 960 is 0.5625 and keeps the pet away from
// wideRatioPositionOffset, while 1200 / 1600 is 0.75 and puts it exactly there.
TEST_F(AttackingLayoutBuilderTest, OnAWideScreenThePetMovesToItsOffset) {
    struct Case {
        int width;
        int height;
        bool moved;
    };
    for (const Case& c : {Case{540, 960, false}, Case{1200, 1600, true}}) {
        SCOPED_TRACE(c.width);
        // The size has to be set before Build, and it goes back at the end of each pass, before
        // the next case sets its own.
        ScopedScreenSize screen(c.width, c.height);
        SuperAttackPet* pet = Build(true)->GetComponentInChildren<SuperAttackPet>(true);
        ASSERT_NE(pet, nullptr);
        const Engine::Vec3 at = pet->transform()->localPosition();
        const Engine::Vec3 offset = pet->wideRatioPositionOffset;
        EXPECT_EQ(at.x == offset.x && at.y == offset.y, c.moved);
    }
}

// Drawn at 540 x 960 with the pictures the game ships, the attack is a cannon with its bombs in the air and
// the shield over the building, not plain boxes. TOVU_SNAPSHOT_DIR, when set, keeps the picture for a look.
TEST_F(AttackingLayoutBuilderTest, TheAttackDrawsWithItsPictures) {
    namespace fs = std::filesystem;
    const fs::path resources = TOVU_RESOURCES_DIR;
    Engine::ImageAssets::RegisterFileLoaders(Engine::AssetTypeRegistry::Shared());
    // The pictures go into the harness's resources before Build runs. A file that cannot be opened
    // gives an empty string, so the ASSERT stops the test and names it.
    for (const char* name : {"CannonBarrel", "CannonWheels", "MuzzleFlash", "Bomb", "FuseSpark", "Boom",
                             "Shield", "ShieldBroken", "Defender"}) {
        const std::string file = std::string("Art/Attack/") + name + ".png";
        std::ifstream in(resources / file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        ASSERT_FALSE(bytes.str().empty()) << file;
        h.resources->Add(file, bytes.str());
    }
    AttackingLayout* layout = Build(false);
    Engine::GameObject* building = Engine::GameObject::CreateUI("House", canvas->transform());
    building->rectTransform()->set_anchoredPosition(Engine::Vec2(0, 150));
    auto* view = building->AddComponent<BuildItemView>();
    Data::BuildingData data;
    data.type = "house";
    data.progress = 3;
    view->Data = data;
    AttackLayoutData outcome;
    outcome.targetItem = view;
    outcome.isSuperAttack = true;
    outcome.isBlocked = true;
    outcome.blockType = AttackBlockType::BlockTypeShield;
    outcome.targetBuildingData = data;
    layout->Execute(outcome);
    // By the default times the shield rises at 4.39 s and the first bomb hits at 4.69 s. At 4.5 s
    // the shield therefore stands unbroken with the bombs still in the air.
    h.RunFor(4.5);

    Engine::OffscreenRenderer offscreen(540, 960);
    offscreen.set_clearColor(Engine::Color(0.3f, 0.5f, 0.8f, 1));
    offscreen.RenderFrame();
    if (const char* dir = std::getenv("TOVU_SNAPSHOT_DIR")) {
        offscreen.SavePng((fs::path(dir) / "attacking_layout.png").string());
    }
    // Design pixels (y downwards) to the picture's (y upwards).
    auto at = [&](float x, float y) {
        // Row 0 is the bottom of the picture, so a design y of 885 becomes row 75. y must be at
        // least 1, as 0 would give row 960, one past the top.
        return offscreen.GetPixel(static_cast<int>(x), static_cast<int>(960 - y));
    };
    // The clear colour has more blue (0.8) than red (0.3), so a pixel with more red than blue is
    // not bare sky.
    const Engine::Color wheel = at(270 - 66, 960 - 75);
    EXPECT_GT(wheel.r, wheel.b) << "the cannon's wooden wheel over the sky";
    // The house sits 150 above the middle, so this point is 100 to its right, at design y 330 and
    // row 630. Bare sky has green plus blue of about 0.5 + 0.8 = 1.3; a higher sum shows something
    // lighter over it.
    const Engine::Color bubble = at(270 + 100, 480 - 150);
    EXPECT_GT(bubble.g + bubble.b, 0.5f + 0.8f) << "the shield's bubble lightens the sky behind it";
}

}  // namespace
}  // namespace Tovu::Covel
