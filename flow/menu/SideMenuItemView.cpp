/*
 * Fills one menu row from a command and passes its clicks on. Set stores the command and its
 * action, which a later click raises, so a row whose Set has not run raises an empty action. The
 * badge is updated separately through SetBadge.
 */
#include "flow/menu/SideMenuItemView.h"

#include <optional>

#include "core/images/ImageExtensions.h"

namespace Tovu::SideMenu {

void SideMenuItemView::Awake() {
    if (Engine::Button* button = gameObject()->GetComponent<Engine::Button>()) {
        // The listener holds a Ref and tests it at each click, so a row that is gone is skipped
        // instead of being called through a dangling pointer.
        button->onClick.Add([self = Engine::Ref<SideMenuItemView>(this)] {
            if (SideMenuItemView* row = self.Get()) {
                row->OnClick();
            }
        });
    }
}

void SideMenuItemView::Set(const SideMenuCommand& data) {
    set_Data(data);
    action = data.uiAction;
    std::optional<std::string> text;
    if (dictionaryConfig) {
        text = dictionaryConfig->GetValue(kTitleContext, data.title);
    }
    const std::string shown = text ? *text : data.title;
    for (const Engine::Ref<Engine::Text>& label : title) {
        if (Engine::Text* widget = label.Get()) {
            widget->set_text(shown);
        }
    }
    if (Engine::Image* image = icon.Get(); image != nullptr && !data.sprite.empty()) {
        // The row keeps its icon's place and size whatever the picture's own size; a picture found shows in
        // its own colours.
        const Engine::Vec2 size = image->rectTransform()->sizeDelta();
        // Holding the old sprite lets the comparison below tell whether the picture changed; if it
        // did not, the image keeps its tint.
        const std::shared_ptr<Engine::Sprite> before = image->sprite();
        Extensions::ImageExtensions::SetFromResources(image, data.sprite, false);
        image->rectTransform()->set_sizeDelta(size);
        if (image->sprite() != before) {
            image->set_color(Engine::Color::White());
        }
    }
}

void SideMenuItemView::SetBadge(int badgeCount) {
    Engine::GameObject* badgeObject = badge.Get();
    if (badgeObject == nullptr) {
        return;
    }
    if (badgeCount == 0) {
        badgeObject->SetActive(false);
        return;
    }
    badgeObject->SetActive(true);
    if (Engine::Text* text = badgeText.Get()) {
        text->set_text(std::to_string(badgeCount));
    }
}

void SideMenuItemView::OnClick() {
    Clicked.Raise(action);
}

}  // namespace Tovu::SideMenu
