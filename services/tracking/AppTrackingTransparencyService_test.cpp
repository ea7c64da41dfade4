// The tracking-consent setting: a good record, a missing or garbage one, no configuration service, and the
// login handler.
#include "services/tracking/AppTrackingTransparencyService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/testing/TestLogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "server/testing/ScriptedConfigService.h"

namespace Tovu::Tracking {
namespace {

// The component belongs to a game object in the harness's scene, so the raw pointer is good only
// while the harness lives. The configuration is not registered anywhere; each test hands it to
// Init.
struct Fixture {
    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    AppTrackingTransparencyService* att = nullptr;
    std::shared_ptr<Testing::ScriptedConfigService> config =
        std::make_shared<Testing::ScriptedConfigService>();

    Fixture() {
        auto* go = Engine::GameObject::Create("LoadingController", h.scene());
        att = go->AddComponent<AppTrackingTransparencyService>();
    }
    // Looks for a part of a line, so a test does not depend on what else the logger writes around
    // the message.
    bool Logged(const std::string& part) const {
        const auto lines = capture.CrashLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

TEST(AppTrackingTransparencyServiceTest, InitReadsTheRecordAndNeverPrompts) {
    Fixture x;
    x.config->values["app_tracking_transparency_config"] = R"({"isEnabled":true,"location":"PreLogin"})";
    x.att->Init(x.config);
    ASSERT_TRUE(x.att->appTrackingTransparencyConfigData.has_value());
    EXPECT_TRUE(x.att->appTrackingTransparencyConfigData->isEnabled);
    EXPECT_EQ(x.att->appTrackingTransparencyConfigData->Location(),
              AppTracking::AppTrackingTransparencyLocations::PreLogin);
    // The answer is a constant false, even for a record that is enabled.
    EXPECT_FALSE(x.att->ShouldPromptUser());
}

TEST(AppTrackingTransparencyServiceTest, AMissingOrGarbageRecordLeavesNoneAndStopsNothing) {
    // The texts fail at different depths: broken JSON, an array in place of an object, and a
    // string where isEnabled needs a boolean.
    for (const std::string text : {"", "{not json", "[true]", R"({"isEnabled":"sure"})"}) {
        // A new fixture each round keeps a record from one text from hiding the failure of the
        // next.
        Fixture x;
        x.config->values["app_tracking_transparency_config"] = text;
        x.att->Init(x.config);
        EXPECT_FALSE(x.att->appTrackingTransparencyConfigData.has_value()) << text;
        EXPECT_FALSE(x.att->ShouldPromptUser());
    }
}

TEST(AppTrackingTransparencyServiceTest, InitWithoutAConfigurationServiceIsLoggedNotThrown) {
    Fixture x;
    EXPECT_NO_THROW(x.att->Init(nullptr));
    // The null service raises an exception within Init, which catches it and reports it as an
    // error with this message.
    EXPECT_TRUE(x.Logged(AppTrackingTransparencyService::kInitFailed));
    EXPECT_FALSE(x.att->appTrackingTransparencyConfigData.has_value());
}

TEST(AppTrackingTransparencyServiceTest, TheLoginHandlerStopsListeningAfterTheFirstLogin) {
    Fixture x;
    x.att->loginEvent = std::make_shared<Core::Events::GameEventArg>();
    // The test subscribes the handler itself, since Init does not.
    x.att->loginEvent->RegisterListener(x.att, &AppTrackingTransparencyService::HandleLoginEvent);
    x.att->loginEvent->Raise(std::any(true));
    // The first raise removed the listener, so this one reaches nobody and the message count stays
    // at 1.
    x.att->loginEvent->Raise(std::any(false));
    const auto info = x.capture.Console(Engine::LogType::Info);
    EXPECT_EQ(std::count(info.begin(), info.end(), "Login - requesting authorization tracking"), 1);
    // The handler unregisters while the channel is still raising, so the channel must tolerate
    // removal during a raise.
    EXPECT_EQ(x.att->loginEvent->actionCount(), 0u);
    // Runs a frame after the consent routine was started, to show that it ends without trouble.
    x.h.Tick();
}

}  // namespace
}  // namespace Tovu::Tracking
