/*
 * Runs the placeholder scene in an engine harness and drives it as a player would, with queued
 * pointer and key input followed by frame ticks. Results are read back from the scene's objects by
 * name, or from rendered pixels in the snapshot test. Object names and label texts must therefore
 * match those used when the scene is built.
 */
#include "app/PlaceholderScene.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/device/Input.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/GlyphMetrics.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace Tovu::App {
namespace {

using namespace Tovu::Engine;

class PlaceholderSceneTest : public ::testing::Test {
protected:
    PlaceholderSceneTest() {
        PlaceholderScene::Register(h.scenes().registry());
        h.scenes().LoadScene(PlaceholderScene::kName);
        h.Tick();
        h.Tick();
    }
    // Glyph metrics are static state that outlives the harness, so they are reset for the next
    // test.
    ~PlaceholderSceneTest() override { GlyphMetrics::Reset(); }

    // A missing object fails the test but doesn't stop it; the zero point is returned so that no
    // null pointer is followed.
    static Vec2 CentreOf(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? RectTransformUtility::ScreenRect(*o->rectTransform()).center() : Vec2();
    }
    // Press and release go into separate frames, so the scene sees the pointer held down before it
    // is let go.
    void Tap(Vec2 p) {
        Input::QueuePointerDown(p);
        h.Tick();
        Input::QueuePointerUp(p);
        h.Tick();
    }
    static std::string Status() { return GameObject::Find("Status")->GetComponent<Text>()->text(); }
    static bool PopupOpen() {
        // A closed popup is inactive, so the search has to include inactive objects.
        GameObject* popup = GameObject::Find("WelcomePopup", /*includeInactive=*/true);
        return popup && popup->activeSelf();
    }

    EngineHarness h;
};

TEST_F(PlaceholderSceneTest, ThePopupOpensAtStartAndItsTintKeepsThePointerFromTheScene) {
    EXPECT_TRUE(PopupOpen());
    Tap(CentreOf("SpinButton"));
    EXPECT_EQ(Status(), "Spins: <b>0</b>");
}

TEST_F(PlaceholderSceneTest, OkClosesThePopupAndThenTheButtonSpinsWithATone) {
    Tap(CentreOf("OkButton"));
    EXPECT_FALSE(PopupOpen());
    auto* audio = GameObject::Find("Placeholder")->GetComponent<AudioSource>();
    Tap(CentreOf("SpinButton"));
    // A count of exactly 1 also shows that the earlier tap on OK did not reach the spin button.
    EXPECT_EQ(Status(), "Spins: <b>1</b>");
    EXPECT_TRUE(audio->isPlaying());
    Tap(CentreOf("SpinButton"));
    EXPECT_EQ(Status(), "Spins: <b>2</b>");
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(PlaceholderSceneTest, TheBackKeyClosesAndReopensThePopup) {
    Input::QueueKeyPress(KeyCode::Escape);
    h.Tick();
    EXPECT_FALSE(PopupOpen());
    Input::QueueKeyPress(KeyCode::Escape);
    h.Tick();
    EXPECT_TRUE(PopupOpen());
}

TEST_F(PlaceholderSceneTest, TheSnapshotShowsThePopupOverTheDarkenedScene) {
    OffscreenRenderer renderer;
    h.Tick();
    renderer.RenderFrame();
    // A corner of the background under the tint, the panel in the middle.
    const Color corner = renderer.GetPixel(5, 5);
    // The tint is black with an alpha of 0.65, so about 35% of the background's blue remains: 0.27
    // × 0.35 is roughly 0.09, below the bound.
    EXPECT_LT(corner.b, 0.15f);
    const Color panel = renderer.GetPixel(70, 480);
    // The panel lies above the tint and keeps its own red of 0.95.
    EXPECT_GT(panel.r, 0.9f);
    Input::QueueKeyPress(KeyCode::Escape);
    h.Tick();
    renderer.RenderFrame();
    // Without the tint the blue is back at about 0.27, so 0.2 separates the two states clearly.
    EXPECT_GT(renderer.GetPixel(5, 5).b, 0.2f);  // the background shows at full strength
}

}  // namespace
}  // namespace Tovu::App
