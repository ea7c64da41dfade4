/*
 * Checks the path of a switch-screen record from an untyped event channel, through the listener,
 * to the handlers of its response. The fixture owns the channel and binds the listener to it, and
 * the log capture shows what happens to a payload of another type.
 */
#include "core/widgets/GameEventSwitchScreenListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/testing/TestLogCapture.h"
#include "core/widgets/WidgetsTestSupport.h"

namespace Tovu::UI {
namespace {

class GameEventSwitchScreenListenerTest : public Core::UI::Testing::WidgetsTest {
protected:
    GameEventSwitchScreenListenerTest() {
        Engine::SceneManager::BuildScope build;
        listener =
            Engine::GameObject::Create("TopBar", h.scene())->AddComponent<GameEventSwitchScreenListener>();
        listener->Event = channel;
    }
    Testing::TestLogCapture log;
    // Member initialisers run before the constructor's body, so the channel exists when the
    // listener is bound to it.
    std::shared_ptr<Core::Events::GameEventArg> channel = std::make_shared<Core::Events::GameEventArg>();
    GameEventSwitchScreenListener* listener = nullptr;
};

TEST_F(GameEventSwitchScreenListenerTest, HandsTheRecordToItsResponseAndRefusesOtherPayloads) {
    std::vector<SwitchScreenEventData> heard;
    listener->response.Add([&](const SwitchScreenEventData& data) { heard.push_back(data); });
    channel->Raise(SwitchScreenEventData{"slot", "build"});
    channel->Raise(std::string("build"));
    // One record after two raises: the string was reported in the log and not delivered.
    EXPECT_EQ(heard, (std::vector<SwitchScreenEventData>{{"slot", "build"}}));
    EXPECT_EQ(log.CountCrashLinesContaining("event raised with wrong arg type - std::string instead of "
                                            "Tovu::UI::SwitchScreenEventData"),
              1);
}

}  // namespace
}  // namespace Tovu::UI
