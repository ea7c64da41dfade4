/*
 * Builds buttons on a test canvas, presses them, and checks what reaches the channel or the
 * fixture's list of failures.
 */
#include "core/events/EventButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/Console.h"
#include "engine/device/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/CanvasFixture.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Core::Events {
namespace {

using EventButtonTest = Engine::CanvasFixture;

TEST_F(EventButtonTest, EachClickRaisesTheChannel) {
    auto channel = std::make_shared<GameEvent>();
    int raised = 0;
    channel->RegisterListener([&] { ++raised; });
    Engine::Button* button = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        button = Engine::UiFactory::CreateButton("Settings", canvas->transform(), Engine::Vec2(100, 100));
        button->gameObject()->AddComponent<EventButton>()->gameEvent = channel;
    }
    // The tap point comes from the laid-out rectangle, so the test does not depend on where the
    // canvas puts the button.
    const Engine::Vec2 center = button->gameObject()->rectTransform()->WorldRect().center();
    Tap(center);
    Tap(center);
    EXPECT_EQ(raised, 2);
    Tap(Engine::Vec2(5, 5));
    EXPECT_EQ(raised, 2) << "a press elsewhere is not a click";
}

TEST_F(EventButtonTest, AnObjectWithoutAButtonGetsOneAndAMissingChannelIsReportedOnClick) {
    EventButton* eventButton = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        eventButton = Engine::GameObject::CreateUI("Plain", canvas->transform())->AddComponent<EventButton>();
    }
    // CreateUI was not asked for a button, so the one found here was added when EventButton woke
    // at the end of the scope.
    auto* button = eventButton->GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    button->Press();
    // Press does not throw into the test: the button's guard catches the NullReferenceError and
    // its text arrives in failures.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("has no channel"), std::string::npos) << failures[0];
}

}  // namespace
}  // namespace Tovu::Core::Events
