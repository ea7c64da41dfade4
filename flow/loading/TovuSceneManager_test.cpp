#include "flow/loading/TovuSceneManager.h"

#include <gtest/gtest.h>

#include "engine/data/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Loading {
namespace {

using Engine::LoadSceneMode;

// The persistent scene manager's unload of unreferenced assets, over the scenes of a start-up.
class TovuSceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& registry = h.scenes().registry();
        registry.Register("DialogScene", [](Engine::Scene&) {});
        registry.Register("LoadingScene", 1, [](Engine::Scene&) {});
        registry.Register("GameScene", [](Engine::Scene&) {});
    }
    void TearDown() override { Engine::AssetDatabase::Shared().Clear(); }

    int Unloads() { return h.scenes().unusedAssetsUnloadRequests(); }
    void AddSceneManager() {
        Engine::GameObject::Create("SceneManager", h.scene())->AddComponent<Managers::TovuSceneManager>();
    }

    Engine::EngineHarness h;
};

TEST_F(TovuSceneManagerTest, OnlyTheLoadingScenesUnloadFreesUnusedAssetsOncePerUnload) {
    AddSceneManager();
    AddSceneManager();  // a second instance must not double the requests
    h.Tick();
    h.scenes().LoadScene("LoadingScene", LoadSceneMode::Single);
    h.Tick();
    ASSERT_EQ(h.scenes().GetSceneByName("TestScene"), nullptr);
    h.scenes().LoadScene("GameScene", LoadSceneMode::Additive);
    h.Tick();
    (void)h.scenes().UnloadSceneAsync("LoadingScene");
    h.Tick();
    EXPECT_EQ(Unloads(), 1);
    (void)h.scenes().UnloadSceneAsync("GameScene");
    h.Tick();
    EXPECT_EQ(Unloads(), 1) << "the game scene's unload frees nothing";

    // A restart loads the loading scene again; its unload at the end asks once more.
    h.scenes().LoadScene("LoadingScene", LoadSceneMode::Single);
    h.Tick();
    EXPECT_EQ(Unloads(), 1);
    (void)h.scenes().UnloadSceneAsync("LoadingScene");
    h.Tick();
    EXPECT_EQ(Unloads(), 2);
    EXPECT_EQ(h.scenes().FindObjectsOfType<Managers::TovuSceneManager>().size(), 2u)
        << "both survived the scene changes";
}

}  // namespace
}  // namespace Tovu::Loading
