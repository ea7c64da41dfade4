/*
 * Checks the whole path from a tap on the screen to the channel: the button's click reaches the
 * component, which raises its action name.
 */
#include "core/widgets/UIActionButton.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/widgets/WidgetsTestSupport.h"
#include "engine/ui/Button.h"

namespace Tovu::Core::UI {
namespace {

using Engine::Vec2;

class UIActionButtonTest : public Testing::WidgetsTest {};

TEST_F(UIActionButtonTest, AnActionButtonSendsItsActionNameOnTheChannel) {
    auto channel = std::make_shared<Events::GameEventArg>();
    std::vector<std::string> sent;
    // The cast throws if the payload is anything but a std::string, so the test covers its type as
    // well.
    channel->RegisterListener([&](const std::any& arg) { sent.push_back(std::any_cast<std::string>(arg)); });
    Engine::Button* button = nullptr;
    {
        // The scope closes before the tap, so that the component has woken and listens to the
        // button by then.
        Engine::SceneManager::BuildScope build;
        button = Engine::UiFactory::CreateButton("Store", canvas->transform(), Vec2(120, 80));
        auto* action = button->gameObject()->AddComponent<UIActionButton>();
        action->uiAction.type = "Store";
        action->gameEvent = channel;
    }
    Tap(button->gameObject()->rectTransform()->WorldRect().center());
    EXPECT_EQ(sent, (std::vector<std::string>{"Store"}));
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::Core::UI
