/*
 * Runs the shine on simulated time and reads the streak's x position at chosen moments. The
 * fixture builds a button with a mask, a streak and two end points at x 100 and x 400, and the
 * component wakes when the build scope closes. One loop lasts 2 seconds, a pause of 1 and a sweep
 * of 1, and the times in the tests are picked to fall clearly inside one of the two.
 */
#include "core/widgets/TovuBlinger.h"

#include <gtest/gtest.h>

#include "core/widgets/WidgetsTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Core::UI {
namespace {

using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;

class TovuBlingerTest : public Testing::WidgetsTest {
protected:
    TovuBlingerTest() {
        Engine::SceneManager::BuildScope build;
        Engine::Image* parent = Engine::UiFactory::CreateImage("Button", canvas->transform(), Vec2(200, 80));
        // The sprite's size differs from the image's 200 by 80, so the mask's size shows which of
        // the two it was taken from.
        parent->set_sprite(Engine::Sprite::Placeholder("button", Vec2(220, 90)));
        mask = Engine::UiFactory::CreateImage("Mask", parent->transform(), Vec2(10, 10));
        shine = Engine::UiFactory::CreateImage("Shine", mask->transform(), Vec2(20, 80));
        startPoint = GameObject::Create("Start", parent->transform());
        startPoint->transform()->set_position(Vec3(100, 300, 0));
        endPoint = GameObject::Create("End", parent->transform());
        endPoint->transform()->set_position(Vec3(400, 300, 0));
        // The streak has to be placed at the start by hand: waking starts the sweep from wherever
        // the streak stands.
        shine->transform()->set_position(Vec3(100, 300, 0));
        blinger = parent->gameObject()->AddComponent<TovuBlinger>();
        blinger->animateBling = true;
        blinger->mask = mask;
        blinger->parentImage = parent;
        blinger->blingImage = shine;
        blinger->start = startPoint->transform();
        blinger->end = endPoint->transform();
        blinger->blingDuration = 1;
        blinger->delay = 1;
    }
    float ShineX() const { return shine->transform()->position().x; }

    Engine::Image* mask = nullptr;
    Engine::Image* shine = nullptr;
    GameObject* startPoint = nullptr;
    GameObject* endPoint = nullptr;
    TovuBlinger* blinger = nullptr;
};

TEST_F(TovuBlingerTest, WakingSetsUpTheMaskAndSweepsAgainAndAgainFromWhereTheSweepStarted) {
    ASSERT_NE(mask->sprite(), nullptr);
    EXPECT_EQ(mask->sprite()->name(), "button");
    EXPECT_EQ(mask->gameObject()->rectTransform()->sizeDelta(), Vec2(220, 90)) << "the sprite's native size";
    EXPECT_EQ(mask->color(), Engine::Color(1, 0.5f, 0.5f, 0.4f));

    h.RunFor(0.9);
    EXPECT_FLOAT_EQ(ShineX(), 100.f) << "the pause before the sweep";
    // At 1.5 seconds the first sweep is half way.
    h.RunFor(0.6);
    EXPECT_GT(ShineX(), 100.f);
    EXPECT_LT(ShineX(), 400.f);
    h.RunFor(0.55);  // 2.05 s: the second loop's pause
    EXPECT_FLOAT_EQ(ShineX(), 100.f) << "each loop starts again where the sweep started";
    // At 3.05 seconds the second sweep has just begun, which shows that the sequence repeats.
    h.RunFor(1.0);
    EXPECT_GT(ShineX(), 100.f);
    EXPECT_TRUE(failures.empty());
}

TEST_F(TovuBlingerTest, ApplyRestartsTheSweepFromStartEvenWhileOneIsRunningAndStopEndsIt) {
    h.RunFor(1.5);
    ASSERT_GT(ShineX(), 100.f);
    // The start point moves from 100 to 50, so the position after Apply shows that it is read
    // again at that call.
    startPoint->transform()->set_position(Vec3(50, 300, 0));
    blinger->Apply();
    EXPECT_FLOAT_EQ(ShineX(), 50.f);
    h.RunFor(0.9);
    EXPECT_FLOAT_EQ(ShineX(), 50.f) << "the pause runs again";
    // This is 2.1 seconds after Apply: one whole loop is over and the second pause runs, with the
    // streak back at 50 and not at 100.
    h.RunFor(1.2);
    EXPECT_FLOAT_EQ(ShineX(), 50.f) << "the restarted loops start at the new start";
    blinger->StopBling();
    EXPECT_FALSE(blinger->blingSeq.IsActive());
    const float stoppedAt = ShineX();
    h.RunFor(2.0);
    EXPECT_FLOAT_EQ(ShineX(), stoppedAt);
}

TEST_F(TovuBlingerTest, ACustomMaskKeepsItsSpriteAndNothingRunsWithoutAnimateBling) {
    GameObject* o = nullptr;
    Engine::Image* ownMask = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        o = GameObject::CreateUI("Other", canvas->transform());
        Engine::Image* parent = o->AddComponent<Engine::Image>();
        parent->set_sprite(Engine::Sprite::Placeholder("other", Vec2(10, 10)));
        ownMask = Engine::UiFactory::CreateImage("OwnMask", o->transform(), Vec2(5, 5));
        // The mask's own sprite is 30 by 30 while its image is 5 by 5: an unchanged size shows
        // that the native size was not applied, and the name shows that the parent's sprite was
        // not copied.
        ownMask->set_sprite(Engine::Sprite::Placeholder("mine", Vec2(30, 30)));
        auto* b = o->AddComponent<TovuBlinger>();
        b->animateBling = true;
        b->customMask = true;
        b->mask = ownMask;
        b->parentImage = parent;
        b->blingImage = Engine::UiFactory::CreateImage("S", o->transform(), Vec2(5, 5));
        b->start = o->transform();
        b->end = o->transform();
        // Its image and transform fields stay unset, which works because Awake returns before it
        // touches them.
        auto* idle = GameObject::CreateUI("Idle", canvas->transform())->AddComponent<TovuBlinger>();
        idle->animateBling = false;
    }
    EXPECT_EQ(ownMask->sprite()->name(), "mine");
    EXPECT_EQ(ownMask->gameObject()->rectTransform()->sizeDelta(), Vec2(5, 5));
    // The tint is applied to a custom mask as well; only the sprite and the size are left alone.
    EXPECT_EQ(ownMask->color(), Engine::Color(1, 0.5f, 0.5f, 0.4f));
    EXPECT_TRUE(failures.empty()) << "an idle blinger needs none of its fields";
}

}  // namespace
}  // namespace Tovu::Core::UI
