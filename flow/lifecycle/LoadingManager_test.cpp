/*
 * Checks the counting in LoadingManager by calling its start and stop handlers and then reading
 * both the counter and whether the overlay object is active. The fixture builds a scene with a
 * hidden overlay and a manager that points to it. One test goes through ProgressIndicatorService
 * instead, so the channel handlers are covered too.
 */
#include "flow/lifecycle/LoadingManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "core/events/GameEventArg.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "server/timers/ProgressIndicatorService.h"

namespace Tovu::App {
namespace {

class LoadingManagerTest : public ::testing::Test {
protected:
    LoadingManagerTest() {
        Engine::SceneManager::BuildScope build;
        overlay = Engine::GameObject::Create("LoadingUI", h.scene());
        // Hidden at first, so that Shown() can only turn true through the manager or through a
        // test that sets it by hand.
        overlay->SetActive(false);
        manager = Engine::GameObject::Create("Loading", h.scene())->AddComponent<LoadingManager>();
        manager->loadingUI = overlay;
    }
    bool Shown() const { return overlay->activeSelf(); }

    Engine::EngineHarness h;
    Engine::GameObject* overlay = nullptr;
    LoadingManager* manager = nullptr;
};

TEST_F(LoadingManagerTest, TwoOverlappingWaitsShowTheOverlayOnceAndHideItAfterTheSecondStop) {
    manager->HandleLoadingStart();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(manager->counter, 1);
    manager->HandleLoadingStart();
    EXPECT_EQ(manager->counter, 2);
    manager->HandleLoadingStop();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(manager->counter, 1);
    manager->HandleLoadingStop();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(manager->counter, 0);
}

// At zero the stop does not count down, but it still switches the overlay off, so a stray stop
// cannot push the count negative.
TEST_F(LoadingManagerTest, AStopWithoutAStartHidesTheOverlay) {
    overlay->SetActive(true);
    manager->HandleLoadingStop();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(manager->counter, 0);
}

// A start treats a count at or below zero as no waits, so -3 becomes 1 and not -2, and a single
// stop then hides the overlay.
TEST_F(LoadingManagerTest, ANegativeCountIsResetByAStartAndLeftAloneByAStop) {
    manager->counter = -3;
    overlay->SetActive(true);
    manager->HandleLoadingStop();
    EXPECT_EQ(manager->counter, -3);
    EXPECT_TRUE(Shown());
    overlay->SetActive(false);
    manager->HandleLoadingStart();
    EXPECT_EQ(manager->counter, 1);
    EXPECT_TRUE(Shown());
    manager->HandleLoadingStop();
    EXPECT_FALSE(Shown());
}

// Bound to the progress indicator's channels: the ids play no part.
TEST_F(LoadingManagerTest, TheProgressIndicatorChannelsDriveIt) {
    Timers::ProgressIndicatorService indicator;
    indicator.startLoading = std::make_shared<Core::Events::GameEventArg>();
    indicator.stopLoading = std::make_shared<Core::Events::GameEventArg>();
    indicator.startLoading->RegisterListener(manager, &LoadingManager::OnStartLoading);
    indicator.stopLoading->RegisterListener(manager, &LoadingManager::OnStopLoading);
    // Two starts bring the count to 2. The first stop leaves 1 and the overlay stays; the second
    // reaches 0 and hides it, though no start used its id.
    indicator.StartIndicator("error_refresh");
    indicator.StartIndicator("Refresh");
    indicator.StopIndicator("error_refresh");
    EXPECT_TRUE(Shown());
    indicator.StopIndicator("something else");
    EXPECT_FALSE(Shown());
}

// Without an overlay to switch, the count still goes to 1 and back to 0.
TEST_F(LoadingManagerTest, ADestroyedOverlayIsIgnored) {
    Engine::Destroy(overlay);
    h.Tick();
    manager->HandleLoadingStart();
    manager->HandleLoadingStop();
    EXPECT_EQ(manager->counter, 0);
}

}  // namespace
}  // namespace Tovu::App
