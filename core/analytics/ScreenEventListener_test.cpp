/*
 * Checks that a ScreenEventListener passes its channel's reports on to sceneScreenEvent only while
 * its object is active and the component is enabled. The single test sends reports in three
 * phases, before activation, after it and after disabling, and collects them in one vector, so a
 * report that slips through in the wrong phase changes the contents.
 */
#include "core/analytics/ScreenEventListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/events/GameEventArg.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Analytics::Events {
namespace {

TEST(ScreenEventListenerTest, HandsEveryReportOfItsChannelToTheSceneEventWhileEnabled) {
    Engine::EngineHarness h;
    auto dispatcher = Services::AnalyticsDispatcher::Create();
    dispatcher->screenOpenEvent = std::make_shared<Core::Events::GameEventArg>();
    ScreenEventListener* listener = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        auto* object = Engine::GameObject::Create("AnalyticsBridge", h.scene());
        // Starting inactive gives the first phase a listener that already has its channel but has
        // not registered on it.
        object->SetActive(false);
        listener = object->AddComponent<ScreenEventListener>();
        listener->Event = dispatcher->screenOpenEvent;
    }
    std::vector<ScreenEventArgs> heard;
    auto subscription =
        listener->sceneScreenEvent.Subscribe([&](const ScreenEventArgs& args) { heard.push_back(args); });

    dispatcher->SendScreenOpenEvent("slot", ScreenType::FullScreen);
    EXPECT_TRUE(heard.empty()) << "an inactive listener is not registered";

    listener->gameObject()->SetActive(true);
    dispatcher->SendScreenOpenEvent("store", ScreenType::Popup);
    dispatcher->SendScreenOpenEvent("build", ScreenType::FullScreen);
    // The earlier "slot" report is absent: activation starts listening from that moment and
    // replays nothing.
    EXPECT_EQ(heard, (std::vector<ScreenEventArgs>{{"store", ScreenType::Popup},
                                                   {"build", ScreenType::FullScreen}}));

    listener->set_enabled(false);
    dispatcher->SendScreenOpenEvent("map", ScreenType::FullScreen);
    // Still the two reports of the active phase, as "map" was sent after the component was
    // disabled.
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace Tovu::Analytics::Events
