#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/menu/SideMenuCommand.h"
#include "server/dictionary/DictionaryConfig.h"

namespace Tovu::SideMenu {

// One row of the side menu: its icon, its title (on every widget of `title`, a text and its shadow say), an
// optional badge with a count, and the button on the row's own object, whose click raises Clicked with the
// row's action.
class SideMenuItemView : public Engine::Behaviour {
public:
    static constexpr const char* kTitleContext = "Menu";

    // ---- Set by the row's builder.
    Engine::Ref<Engine::GameObject> badge;
    Engine::Ref<Engine::Text> badgeText;
    std::vector<Engine::Ref<Engine::Text>> title;
    Engine::Ref<Engine::Image> icon;
    // The text table the title is looked up in; without one, the title key is shown.
    std::shared_ptr<Dictionary::DictionaryConfig> dictionaryConfig;

    // The `uiAction` of the row shown.
    std::string action;
    // Raised with `action` on a click of the row.
    Engine::Event<const std::string&> Clicked;

    const SideMenuCommand& Data() const { return data_; }
    void set_Data(const SideMenuCommand& data) { data_ = data; }

    // Shows the command: its title from the "Menu" texts (the key itself when the table has none) on every
    // title widget, and its icon at the picture's own size when it names one.
    void Set(const SideMenuCommand& data);
    // 0 hides the badge; any other count shows it as a plain integer. A row without a badge ignores it.
    void SetBadge(int badgeCount);
    void OnClick();

protected:
    void Awake() override;

private:
    SideMenuCommand data_;
};

}  // namespace Tovu::SideMenu
