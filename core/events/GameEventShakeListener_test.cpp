/*
 * Drives a shake listener through a real argument channel and scene, and checks what arrives at
 * its response. A value raised on channel_ goes to the listener component, which hands a
 * ScreenShakeData on to response; handlers added to response then record it or start the shake.
 * The fixture puts the listener and a ScreenShake on one object and collects warnings in crash_,
 * so a test can tell a delivered record from a rejected or ignored one.
 */
#include "core/events/GameEventShakeListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/logger/TovuLogger.h"
#include "core/shake/ScreenShake.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/tween/Tweens.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Events {
namespace {

class GameEventShakeListenerTest : public testing::Test {
protected:
    // The recording reporter is installed before any component exists, so it is in place for
    // whatever the set-up reports. The build scope lasts until the constructor returns, which
    // means the listener has its channel before the scope closes.
    GameEventShakeListenerTest() {
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        Platform::CrashReporter::SetCurrent(crash_);
        Engine::SceneManager::BuildScope build;
        Engine::GameObject* object = Engine::GameObject::Create("ShakeRoot", h_.scene());
        shake_ = object->AddComponent<UI::ScreenShake>();
        listener_ = object->AddComponent<GameEventShakeListener>();
        listener_->Event = channel_;
    }
    ~GameEventShakeListenerTest() override {
        Platform::CrashReporter::SetCurrent(nullptr);
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
    }

    Engine::EngineHarness h_;
    std::shared_ptr<Platform::RecordingCrashReporter> crash_ =
        std::make_shared<Platform::RecordingCrashReporter>();
    std::shared_ptr<Core::Events::GameEventArg> channel_ = std::make_shared<Core::Events::GameEventArg>();
    UI::ScreenShake* shake_ = nullptr;
    GameEventShakeListener* listener_ = nullptr;
};

TEST_F(GameEventShakeListenerTest, ARecordOnTheChannelShakesWhatTheResponseIsBoundTo) {
    std::vector<float> amounts;
    listener_->response.Add([&](const UI::ScreenShakeData& data) { amounts.push_back(data.amount); });
    // The cast states the signature that takes a record, which selects that member if
    // ApplyScreenShake has overloads.
    listener_->response.Add(shake_, static_cast<void (UI::ScreenShake::*)(const UI::ScreenShakeData&)>(
                                        &UI::ScreenShake::ApplyScreenShake));
    UI::ScreenShakeData data;
    data.amount = 12;
    channel_->Raise(data);
    EXPECT_EQ(amounts, std::vector<float>{12});
    EXPECT_EQ(Engine::Tweens::TweensByTarget(shake_->transform()).size(), 1u);
    EXPECT_TRUE(crash_->lines().empty());
}

TEST_F(GameEventShakeListenerTest, AShakeTypeTextIsNotARecord) {
    int heard = 0;
    listener_->response.Add([&](const UI::ScreenShakeData&) { ++heard; });
    // The std::any holds a std::string, so the response is not called and the mismatch is reported
    // with both type names.
    channel_->Raise(std::string("attack"));
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(crash_->lines(),
              std::vector<std::string>{
                  "ShakeRoot (Tovu::Events::GameEventShakeListener) event raised with wrong arg "
                  "type - std::string instead of Tovu::UI::ScreenShakeData"});
}

TEST_F(GameEventShakeListenerTest, ADisabledListenerHearsNothing) {
    int heard = 0;
    listener_->response.Add([&](const UI::ScreenShakeData&) { ++heard; });
    listener_->set_enabled(false);
    // The raise made while disabled is dropped, not kept for later: after two raises heard is 1.
    channel_->Raise(UI::ScreenShakeData{});
    listener_->set_enabled(true);
    channel_->Raise(UI::ScreenShakeData{});
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace Tovu::Events
