#include "flow/loading/Preloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/testing/TestLogCapture.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "flow/loading/TestBootstrapHook.h"

namespace Tovu::Loading {
namespace {

using Engine::LoadSceneMode;

class PreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& registry = h.scenes().registry();
        registry.Register("Boot", 0, [this](Engine::Scene&) {
            Engine::GameObject::Create("Preloader")->AddComponent<Preloader>();
            ++bootLoads;
        });
        registry.Register("DialogScene", [this](Engine::Scene&) { ++dialogLoads; });
        registry.Register("LoadingScene", 1, [this](Engine::Scene&) { ++loadingLoads; });
        registry.Register("GameScene", [](Engine::Scene&) {});
    }
    void TearDown() override { Engine::AssetDatabase::Shared().Clear(); }

    // The first scene, then the frame in which its plain scene requests take effect.
    void RunFirstScene() {
        h.scenes().LoadScene(0, LoadSceneMode::Single);
        h.Tick();
        EXPECT_EQ(bootLoads, 1);
        EXPECT_EQ(dialogLoads, 0) << "plain requests: they take effect at the next frame";
        h.Tick();
        EXPECT_EQ(dialogLoads, 1);
        EXPECT_EQ(loadingLoads, 1);
        // The loading scene's single load replaced everything, the dialog scene included; the dialog scene's
        // roots are kept by their own keeper, which is not part of these scenes.
        EXPECT_NE(h.scenes().GetSceneByName("LoadingScene"), nullptr);
        EXPECT_EQ(h.scenes().GetSceneByName("Boot"), nullptr);
    }

    Engine::EngineHarness h;
    int bootLoads = 0;
    int dialogLoads = 0;
    int loadingLoads = 0;
};

TEST_F(PreloaderTest, ThePreloaderBootstrapsOnceThenRequestsTheDialogAndLoadingScenes) {
    Testing::TestBootstrapHook bootstrap;
    RunFirstScene();
    EXPECT_EQ(bootstrap.initializations, 1);
    EXPECT_TRUE(bootstrap.bootstrapped);
}

TEST_F(PreloaderTest, WithNoBootstrapThePreloaderLogsAnErrorAndStillLoadsTheScenes) {
    Tovu::Testing::TestLogCapture capture;
    RunFirstScene();
    const auto errors = capture.Console(Engine::LogType::Error);
    EXPECT_EQ(std::count(errors.begin(), errors.end(),
                         std::string("No bootstrap is set: the services were not created")),
              1);
}

}  // namespace
}  // namespace Tovu::Loading
