// The loading scene as the game builds it: what the controller is wired to, and the loading view following
// the shared progress values.
#include "flow/loading/LoadingSceneBuilder.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "core/views/ProgressView.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/loading/LoadingController.h"
#include "flow/loading/TestBootstrapHook.h"
#include "server/shared/SharedAssets.h"
#include "server/testing/ScriptedConfigService.h"
#include "store/services/StoreManager.h"

namespace Tovu::Loading {
namespace {

using Services::SharedAssets;

// Loads the real loading scene through the scene registry and keeps a pointer to its controller.
// The first test checks references right after the build, and the second changes the shared values
// and watches the widgets over a number of frames.
class LoadingSceneBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In state Loading the controller's start does nothing, so the scene stays as it was built. The
        // services count as up, and a locator of this test's own holds a configuration service.
        capture = std::make_unique<Tovu::Testing::TestLogCapture>();
        // Must come before the load, since the controller picks up its configuration service when
        // it wakes. Registered later, the service would leave the controller's field unset.
        Services::ServiceLocator::Current()->Register<Services::IConfigService>(config);
        LoadingController::state = LoadingController::State::Loading;
        // Runs ahead of the load, during which the builder asks for its shared assets.
        SharedAssets::RegisterAssetTypes();
        h.scenes().registry().Register("Boot", 0, [](Engine::Scene&) {});
        h.scenes().registry().Register("LoadingScene", 1, BuildLoadingScene);
        h.scenes().LoadScene(1);
        // The frame lets the load take effect before the search. The argument true makes the
        // search include inactive objects.
        h.Tick();
        controller = h.scenes().FindObjectOfType<LoadingController>(true);
    }
    // The controller's state is static and outlives the fixture, so it is reset here to keep the
    // next test from starting in state Loading.
    void TearDown() override {
        capture.reset();
        LoadingController::ResetStateForTests();
    }

    // Declared before the harness, so it is built first and destroyed last.
    Testing::TestBootstrapHook bootstrap{true};
    Engine::EngineHarness h;
    std::unique_ptr<Tovu::Testing::TestLogCapture> capture;
    std::shared_ptr<Tovu::Testing::ScriptedConfigService> config =
        std::make_shared<Tovu::Testing::ScriptedConfigService>();
    LoadingController* controller = nullptr;
};

// Comparing shared pointers compares addresses, so a separate object with equal contents would
// fail here. That is the point: views, controller and services must hold the very same instances.
TEST_F(LoadingSceneBuilderTest, TheControllerIsWiredToTheSharedAssetsAndTheScenesViews) {
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->loadingProgress, SharedAssets::Int(SharedAssets::LoadingProgress));
    EXPECT_EQ(controller->loadingProgressMessage, SharedAssets::String(SharedAssets::LoadingProgressMessage));
    EXPECT_EQ(controller->debugProgressMessage, SharedAssets::String(SharedAssets::DebugProgressMessage));
    EXPECT_EQ(controller->dictionaryConfig, SharedAssets::Texts());
    EXPECT_EQ(controller->userModel, SharedAssets::User());
    EXPECT_EQ(controller->userPrefsConfig, SharedAssets::UserPrefs());
    EXPECT_EQ(controller->errorEvent, SharedAssets::EventArg(SharedAssets::ErrorEvent));
    EXPECT_EQ(controller->restartEvent, SharedAssets::Event(SharedAssets::RestartEvent));
    ASSERT_NE(controller->loadingTexts, nullptr);
    EXPECT_EQ(controller->loadingTexts->dictionaryConfig, SharedAssets::Texts());
    EXPECT_EQ(controller->storeManager, Store::StoreManager::Load());
    ASSERT_TRUE(controller->appTrackingTransparencyService);
    EXPECT_EQ(controller->appTrackingTransparencyService->loginEvent,
              SharedAssets::EventArg(SharedAssets::LoginEvent));
    EXPECT_TRUE(controller->progressView);
    EXPECT_TRUE(controller->debugProgressView);
    EXPECT_FALSE(controller->debugProgressView->activeSelf());
    ASSERT_TRUE(controller->loginController);
    EXPECT_FALSE(controller->loginController->gameObject()->activeSelf()) << "hidden until shown";
    // The builder leaves the services to the controller, which takes them from the locator as it wakes.
    EXPECT_EQ(controller->configService, config);
    EXPECT_EQ(controller->covelService, nullptr) << "none registered";
}

// With progress 60 the target fill is 0.6. One frame must land strictly between 0 and 0.6, which
// shows a gradual rise, and two seconds must bring it within 0.01 of the target. Lowering the
// progress to 10 must show 0.1 after a single frame, so falling is not eased.
TEST_F(LoadingSceneBuilderTest, TheBarFillsTowardsTheProgressAndTheTextFollowsItsValue) {
    ASSERT_NE(controller, nullptr);
    auto* bar = h.scenes().FindObjectOfType<ProgressView>(true);
    ASSERT_NE(bar, nullptr);
    SharedAssets::Int(SharedAssets::LoadingProgress)->value = 60;
    SharedAssets::String(SharedAssets::LoadingProgressMessage)->value = "Mixing";
    h.Tick();
    const float first = bar->bar->fillAmount();
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.6f);
    h.RunFor(2.0);
    EXPECT_NEAR(bar->bar->fillAmount(), 0.6f, 0.01f);
    SharedAssets::Int(SharedAssets::LoadingProgress)->value = 10;
    h.Tick();
    EXPECT_FLOAT_EQ(bar->bar->fillAmount(), 0.1f) << "the bar drops at once";

    // The search covers the children of ProgressView, where the builder placed the loading text.
    // The developer text hangs from the root and cannot satisfy this check by accident. The
    // message was not changed since "Mixing" was set, so it must still be there.
    auto texts = controller->progressView->GetComponentsInChildren<Engine::Text>(true);
    bool found = false;
    for (auto* t : texts) {
        found = found || t->text() == "Mixing";
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace Tovu::Loading
