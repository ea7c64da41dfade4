// The loot screens as drawn: the wheel really turns, and the segment the wheel stops on is the one under the
// pointer in the picture; both templates make their controller with the named controls. TOVU_SNAPSHOT_DIR,
// when set, keeps the pictures for a look.
#include "covel/loot/LootScreenBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "covel/loot/LootBottomBarView.h"
#include "covel/loot/LootScreenTestSupport.h"
#include "covel/loot/LootWheelDisc.h"
#include "covel/loot/SuperLootController.h"
#include "covel/lootpopups/SuperLootCharacter.h"
#include "engine/render/OffscreenRenderer.h"

namespace Tovu::Covel::Testing {
namespace {

namespace fs = std::filesystem;

// Draws the loot screens into an offscreen picture and checks them through single pixels, object
// lookups and the shown sum. The base fixture opens a screen from an action and advances game time
// through its harness; a test then renders a frame and reads it, so what is read is as old as the
// last RenderFrame call. The wheel is identified by matching the pixel beneath the pointer to a
// palette entry, which ties the index handed to StopWheel to what a player would see.
class LootScreenBuilderTest : public LootScreenTest {
protected:
    void Snapshot(Engine::OffscreenRenderer& offscreen, const std::string& name) {
        if (const char* dir = std::getenv("TOVU_SNAPSHOT_DIR")) {
            offscreen.SavePng((fs::path(dir) / name).string());
        }
    }
    // The palette entry nearest to a drawn colour.
    static int NearestSegmentColour(const LootWheelDisc& disc, Engine::Color drawn) {
        // With an empty palette this stays -1, which matches no segment.
        int best = -1;
        float bestDistance = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < disc.palette.size(); ++i) {
            // Scaling the palette entry to the drawn brightness leaves only the hue to compare. An
            // entry of (0.8, 0.4, 0.2) drawn half as bright is (0.4, 0.2, 0.1): the scale is 0.7 /
            // 1.4 = 0.5 and the distance 0. The 0.01 floor keeps a black entry from dividing by
            // zero.
            const Engine::Color c = disc.palette[i];
            // The disc picture darkens towards its rim: compare directions, not brightness.
            const float scale = (drawn.r + drawn.g + drawn.b) / std::max(0.01f, c.r + c.g + c.b);
            const float dr = c.r * scale - drawn.r, dg = c.g * scale - drawn.g, db = c.b * scale - drawn.b;
            const float distance = dr * dr + dg * dg + db * db;
            // On a tie the lower index wins, so two entries that differ only in brightness can't
            // be told apart.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(i);
            }
        }
        return best;
    }
};

TEST_F(LootScreenBuilderTest, TheSegmentTheWheelStopsOnIsDrawnUnderThePointer) {
    // Six fractions make six segments, so the indices 4 and 1 used below both exist.
    Open(Action("loot", 3, 1, {0.1f, 0.2f, 0.05f, 0.5f, 0.15f, 0.3f}));
    h.RunFor(0.5);
    LootBottomBarView* bar = Screen()->lootBottomBarView.Get();
    LootWheelDisc* disc = bar->wheelDisc.Get();
    Engine::GameObject* pointer = Engine::GameObject::Find(LootScreenNames::WheelPointer, true);
    ASSERT_NE(pointer, nullptr);
    Engine::OffscreenRenderer offscreen(540, 960);
    // Just below the pointer's tip, between the rim and the segment's label.
    const Engine::Rect tip = pointer->rectTransform()->WorldRect();
    // World coordinates serve as pixel coordinates without conversion, which relies on the
    // renderer having the 540 x 960 size the screen is laid out for.
    auto underPointer = [&] {
        return offscreen.GetPixel(static_cast<int>(tip.center().x), static_cast<int>(tip.yMin() - 8));
    };
    offscreen.RenderFrame();
    Snapshot(offscreen, "loot_screen_ready.png");
    EXPECT_EQ(NearestSegmentColour(*disc, underPointer()), 0) << "a new wheel rests on its first segment";

    // The second round starts from a wheel already stopped on 4, so it also covers turning the
    // same wheel again.
    for (int index : {4, 1}) {
        SCOPED_TRACE(index);
        bar->StartWheel();
        h.RunFor(1.0);
        offscreen.RenderFrame();
        Snapshot(offscreen, "loot_screen_spinning.png");
        Engine::Promise<> stopped = bar->StopWheel(index, false);
        ASSERT_TRUE(h.RunUntil([&] { return !stopped.IsPending(); }, 3));
        h.Tick();
        offscreen.RenderFrame();
        Snapshot(offscreen, "loot_screen_stopped_" + std::to_string(index) + ".png");
        // The palette may be shorter than the wheel, and its colours then repeat: with four
        // colours, index 4 would be drawn in entry 0.
        EXPECT_EQ(NearestSegmentColour(*disc, underPointer()),
                  index % static_cast<int>(disc->palette.size()));
    }
}

TEST_F(LootScreenBuilderTest, BothTemplatesMakeTheirScreenWithTheNamedControls) {
    struct Case {
        const char* type;
        bool super;
    };
    for (const Case& c : {Case{"loot", false}, Case{"superLoot", true}}) {
        SCOPED_TRACE(c.type);
        Open(Action(c.type, 2, 3));
        h.RunFor(0.5);
        ASSERT_NE(Screen(), nullptr);
        EXPECT_EQ(dynamic_cast<SuperLootController*>(Screen()) != nullptr, c.super);
        EXPECT_NE(ButtonNamed(LootScreenNames::SpinButton), nullptr);
        EXPECT_NE(Screen()->covelView.Get(), nullptr) << "the target's covel is shown";
        EXPECT_NE(Screen()->lootTargetBar.Get(), nullptr);
        EXPECT_EQ(Engine::GameObject::Find(LootScreenNames::SuperBar, true) != nullptr, c.super);
        EXPECT_EQ(Screen()->GetComponentInChildren<SuperLootCharacter>(true) != nullptr, c.super);
        Engine::OffscreenRenderer offscreen(540, 960);
        offscreen.RenderFrame();
        Snapshot(offscreen, std::string(c.super ? "super_loot" : "loot") + "_screen.png");
        // The screen has to be gone before the next round, because the lookups go by name and
        // would otherwise find the old one.
        container->Dispose();
        h.Tick();
    }
}

TEST_F(LootScreenBuilderTest, TheCoinsFlyFromTheCovelToTheLootSumAndCountItUp) {
    Open(Action());
    h.Tick();
    Press(LootScreenNames::SpinButton);
    AnswerLoot(2, 0, 640);
    ASSERT_TRUE(h.RunUntil([] { return Engine::Time::timeScale() != 1; }, 3));
    ASSERT_TRUE(h.RunUntil([] { return Engine::GameObject::Find("FlyingCoin") != nullptr; }, 1));
    EXPECT_TRUE(sound->Played("loot_pull_coins_animation"));
    EXPECT_EQ(Screen()->lootBottomBarView->lootSum->Value(), 0) << "the sum waits for the coins";
    Engine::OffscreenRenderer offscreen(540, 960);
    h.RunFor(0.4);
    offscreen.RenderFrame();
    Snapshot(offscreen, "loot_screen_coins.png");
    ASSERT_TRUE(h.RunUntil([] { return Engine::GameObject::Find("FlyingCoin") == nullptr; }, 3));
    // The last coin's disappearance doesn't mean the counting is over, so the sum gets another
    // second to reach 640.
    h.RunFor(1);
    EXPECT_EQ(Screen()->lootBottomBarView->lootSum->Value(), 640);
}

}  // namespace
}  // namespace Tovu::Covel::Testing
