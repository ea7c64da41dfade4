/*
 * Checks the builder's bindings from the outside: the fixture builds a root with a default wiring,
 * each test raises a shared channel, and the result is read from the transition manager, the
 * loading state or the top bar channel.
 */
#include "flow/flowmanager/FlowManagerBuilder.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "flow/loading/LoadingController.h"
#include "flow/loading/TestBootstrapHook.h"
#include "server/shared/SharedAssets.h"

namespace Tovu::Managers {
namespace {

using Services::SharedAssets;

// The loading state is static and would carry over into the next test, so the destructor resets it
// even when an assertion ends the test early.
struct LoadingStateGuard {
    ~LoadingStateGuard() { Loading::LoadingController::ResetStateForTests(); }
};

class FlowManagerBuilderTest : public ::testing::Test {
protected:
    FlowManagerBuilderTest() {
        // The scope lasts until the constructor returns, so the root and both components are
        // created inside it.
        Engine::SceneManager::BuildScope build;
        Engine::GameObject* root = Engine::GameObject::Create("GameSceneRoot", h.scene());
        root->set_tag(TransitionManager::kGameSceneRootTag);
        transitions = root->AddComponent<TransitionManager>();
        flow = BuildFlowManager(root, {});
    }

    // Members are destroyed in reverse order: the loading state is reset first and the harness
    // goes last.
    Engine::EngineHarness h;
    ::Tovu::Testing::TestLogCapture capture;
    Loading::Testing::TestBootstrapHook hook{true};
    LoadingStateGuard loadingState;
    TransitionManager* transitions = nullptr;
    FlowManager* flow = nullptr;
};

TEST_F(FlowManagerBuilderTest, TheRestartChannelRestartsTheGame) {
    // Registers an empty scene under the loading scene's name and index, so the restart has a
    // target to load.
    h.scenes().registry().Register(Loading::LoadingController::LoadingSceneName,
                                   Loading::LoadingController::LoadingSceneBuildIndex, [](Engine::Scene&) {});
    SharedAssets::Event(SharedAssets::RestartEvent)->Raise();
    EXPECT_EQ(transitions->ScreenState(), FlowManager::kLoading);
    EXPECT_EQ(Loading::LoadingController::state, Loading::LoadingController::State::Restart);
}

TEST_F(FlowManagerBuilderTest, TheLootChannelRequestsTheLootAlsoForAPlainActionRecord) {
    // Holds the toggles in the order they were raised, so front is the first request and back the
    // final state.
    std::vector<bool> toggles;
    auto heard = SharedAssets::EventArg(SharedAssets::ToggleTopBarEvent)->Subscribe([&](const std::any& p) {
        if (const auto* show = std::any_cast<bool>(&p)) {
            toggles.push_back(*show);
        }
    });
    // Made as the base type on purpose: the handler's cast to LootActionResponse fails and its
    // copying branch runs.
    auto action = std::make_shared<Services::API::Response::ActionResponse>();
    action->type = FlowManager::kSuperLoot;
    SharedAssets::EventArg(SharedAssets::LootEvent)->Raise(std::any(action));
    h.Tick();
    // The super loot hides the top bar; without a loot screen the request fails and the bar comes back.
    ASSERT_FALSE(toggles.empty());
    EXPECT_FALSE(toggles.front());
    EXPECT_TRUE(toggles.back());
}

}  // namespace
}  // namespace Tovu::Managers
