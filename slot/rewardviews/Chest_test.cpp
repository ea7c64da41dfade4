/*
 * Drives a chest through start, open and close, and checks after each step which sprite its image
 * shows.
 */
#include "slot/rewardviews/Chest.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "slot/rewardviews/RewardViewsTestSupport.h"

namespace Tovu::UI {
namespace {

class ChestTest : public Testing::RewardViewsTest {};

TEST_F(ChestTest, TheChestStartsClosedAndOpensAndClosesAtOnce) {
    Chest* chest = nullptr;
    Engine::Image* image = nullptr;
    {
        // The sprites are assigned inside the build scope, before the tick, because Start already
        // shows chestClosed.
        Engine::SceneManager::BuildScope build;
        image = Engine::UiFactory::CreateImage("Chest", canvas->transform(), Engine::Vec2(100, 100));
        chest = image->gameObject()->AddComponent<Chest>();
        chest->chestOpen = Engine::Sprite::Placeholder("Open", Engine::Vec2(100, 100));
        chest->chestClosed = Engine::Sprite::Placeholder("Closed", Engine::Vec2(100, 100));
    }
    h.Tick();
    EXPECT_EQ(chest->image.Get(), image);
    EXPECT_EQ(image->sprite(), chest->chestClosed);
    // No tick follows Open or Close: the promise and the sprite must both be settled when the call
    // returns.
    EXPECT_TRUE(chest->Open().IsResolved());
    EXPECT_EQ(image->sprite(), chest->chestOpen);
    EXPECT_TRUE(chest->Close().IsResolved());
    EXPECT_EQ(image->sprite(), chest->chestClosed);
}

}  // namespace
}  // namespace Tovu::UI
