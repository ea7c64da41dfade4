/*
 * Checks which canvas each UIManager handler switches and which handler writes a log line, reading
 * the active flags and the captured info log. The fixture wakes a manager with its canvases set;
 * the last test makes one without them to separate the handlers that throw from the one that
 * copes.
 */
#include "core/ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/base/Exception.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::UI {
namespace {

using Engine::GameObject;

class UIManagerTest : public ::testing::Test {
protected:
    // The three canvases start shown; the manager is made with them set, as the scene builds it.
    UIManagerTest() {
        h.scene();
        // The scope holds Awake back until the canvases are assigned below. If it ran inside
        // AddComponent, touchBlockerCanvas would still be empty and the blocker would stay shown.
        Engine::SceneManager::BuildScope build;
        touch = GameObject::CreateUI("TouchBlocker");
        progress = GameObject::CreateUI("ProgressBlocker");
        noInternet = GameObject::CreateUI("NoInternet");
        manager = GameObject::Create("UIManager")->AddComponent<UIManager>();
        manager->touchBlockerCanvas = touch;
        manager->progressBlockerCanvas = progress;
        manager->noInternetCanvas = noInternet;
    }
    // Counts the info lines equal to the whole text; the count covers everything logged so far in
    // the test.
    int LogLines(const std::string& text) const {
        const auto lines = log.Console(Engine::LogType::Info);
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }

    Engine::EngineHarness h;
    Testing::TestLogCapture log;
    GameObject* touch = nullptr;
    GameObject* progress = nullptr;
    GameObject* noInternet = nullptr;
    UIManager* manager = nullptr;
};

TEST_F(UIManagerTest, WakingHidesOnlyTheTouchBlocker) {
    EXPECT_FALSE(touch->activeSelf());
    EXPECT_TRUE(progress->activeSelf());
    EXPECT_TRUE(noInternet->activeSelf());
}

TEST_F(UIManagerTest, ToggleTouchBlockerLogsTheValueAndShowsOrHidesTheBlocker) {
    struct Case {
        bool toggle;
        const char* line;
    };
    // Each text is expected once right after its own call, so a swapped "True" and "False" would
    // fail on the first case.
    for (const Case& c : {Case{true, "toggle touch block: True"}, Case{false, "toggle touch block: False"}}) {
        SCOPED_TRACE(c.line);
        manager->ToggleTouchBlocker(c.toggle);
        EXPECT_EQ(touch->activeSelf(), c.toggle);
        EXPECT_EQ(LogLines(c.line), 1);
    }

    // Without a touch blocker only the line is written.
    manager->touchBlockerCanvas = nullptr;
    manager->ToggleTouchBlocker(true);
    // The loop above already logged this line once, so the second call makes it 2.
    EXPECT_EQ(LogLines("toggle touch block: True"), 2);
    EXPECT_FALSE(touch->activeSelf());
}

TEST_F(UIManagerTest, TheChannelHandlersSwitchTheirCanvasesWithoutALogLine) {
    manager->HandleToggleBlockTouchesEvent(true);
    EXPECT_TRUE(touch->activeSelf());
    manager->HandleToggleBlockTouchesEvent(false);
    EXPECT_FALSE(touch->activeSelf());
    manager->StopLoadingAll();
    EXPECT_FALSE(progress->activeSelf());
    // The canvas starts shown, so it is hidden first to make the handler's effect visible.
    noInternet->SetActive(false);
    manager->HandleNoInternetEvent();
    EXPECT_TRUE(noInternet->activeSelf());
    manager->ExportStates();
    EXPECT_TRUE(log.Console(Engine::LogType::Info).empty());
}

TEST_F(UIManagerTest, TheChannelHandlersExpectTheirCanvas) {
    // None of the canvases is set here; waking copes with that, as Awake skips a missing touch
    // blocker.
    auto* bare = GameObject::Create("Bare", h.scene())->AddComponent<UIManager>();
    EXPECT_THROW(bare->HandleToggleBlockTouchesEvent(true), Engine::NullReferenceError);
    EXPECT_THROW(bare->StopLoadingAll(), Engine::NullReferenceError);
    EXPECT_THROW(bare->HandleNoInternetEvent(), Engine::NullReferenceError);
    EXPECT_NO_THROW(bare->ToggleTouchBlocker(false));
}

}  // namespace
}  // namespace Tovu::UI
