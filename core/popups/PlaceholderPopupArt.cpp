/*
 * Supplies the building blocks the popup templates share. MakeRoot comes first, MakePanel hangs
 * the panel under that root, and labels and buttons then go under the panel's transform, so moving
 * the panel moves its content too.
 */
#include "core/popups/PlaceholderPopupArt.h"

#include "core/analytics/ScreenBehaviour.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::UI::PlaceholderPopupArt {

using Engine::UiFactory;

Engine::GameObject* MakeRoot(const std::string& name, Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI(name, parent);
    UiFactory::Stretch(*root->rectTransform());
    // Zero alpha hides the image, yet it still takes the presses that land beside the panel.
    root->AddComponent<Engine::Image>()->set_color(Engine::Color(0, 0, 0, 0));
    return root;
}

void ReportAsPopupScreen(Engine::GameObject* root, const std::string& screenName) {
    // Sits on the root beside the popup component, so it shares the popup's active state and
    // lifetime.
    auto* screen = root->AddComponent<Analytics::Utils::ScreenBehaviour>();
    screen->screen = screenName;
    screen->screenType = Analytics::Events::ScreenType::Popup;
}

Engine::Transform* MakePanel(Engine::GameObject* root) {
    return UiFactory::CreateImage("Panel", root->transform(), kPanelSize, kPanel)->transform();
}

Engine::Text* MakeLabel(const std::string& name, Engine::Transform* panel, const std::string& text,
                        float size, Engine::Vec2 box, Engine::Vec2 at) {
    Engine::Text* label = UiFactory::CreateText(name, panel, text, size, box);
    label->set_alignment(Engine::TextAnchor::MiddleCenter);
    // The factory call takes a size but no position, so the label is moved afterwards.
    label->rectTransform()->set_anchoredPosition(at);
    return label;
}

Engine::Button* MakeButton(const std::string& name, Engine::Transform* panel, const std::string& label,
                           Engine::Vec2 size, Engine::Vec2 at, Engine::Color color) {
    Engine::Button* button = UiFactory::CreateButton(name, panel, size, label, color);
    button->gameObject()->rectTransform()->set_anchoredPosition(at);
    return button;
}

}  // namespace Tovu::UI::PlaceholderPopupArt
