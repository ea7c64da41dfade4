/*
 * Keeps one menu per building type in a map and fills it with building data and a picture. The
 * list form of SetData makes missing menus through GetOrCreate, places them and hands each on to
 * Fill. The single-building form only refills, so the list form has to come first for that type.
 * Fill asks BuildingIconLoader for the picture and passes data and picture to the menu together
 * once the load is done.
 */
#include "covel/buildmenus/BuildMenusLayout.h"

#include <algorithm>
#include <exception>

#include "core/logger/TovuLogger.h"
#include "covel/buildmenus/BuildingIconLoader.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tovu::Covel {

using Core::Logger::TovuLogger;

// The minimum holds a complete building at its last picture: progress 2 of 4 gives 3, while 4 of 4
// would give 5 and is held at 4.
std::string BuildMenusLayout::IconName(const Data::BuildingData& building) {
    return BuildItemView::IconPath(building.type, std::min(building.progress + 1, building.maxProgress));
}

// An entry whose Ref has become null counts as no menu, so GetOrCreate then makes a new one and
// overwrites the entry.
BuildMenuView* BuildMenusLayout::MenuByType(const std::string& type) const {
    auto it = menus_.find(type);
    return it != menus_.end() ? it->second.Get() : nullptr;
}

BuildMenuView* BuildMenusLayout::GetOrCreate(const std::string& type) {
    if (BuildMenuView* menu = MenuByType(type)) {
        return menu;
    }
    Engine::GameObject* root = Engine::TemplateRegistry::Shared().Instantiate(buildMenuTemplate, transform());
    BuildMenuView* menu = root != nullptr ? root->GetComponent<BuildMenuView>() : nullptr;
    if (menu == nullptr) {
        TovuLogger::Error("BuildMenusLayout: the template " + buildMenuTemplate + " makes no build menu");
        return nullptr;
    }
    menu->ApplyNames(type);
    // Stored only once the component is found, so a template that failed is tried again at the
    // next call.
    menus_[type] = menu;
    return menu;
}

void BuildMenusLayout::SetData(const std::vector<BuildItemView*>& views) {
    for (BuildItemView* view : views) {
        if (view == nullptr) {
            continue;
        }
        BuildMenuView* menu = GetOrCreate(view->Data.type);
        if (menu == nullptr) {
            continue;
        }
        // A view without an anchor leaves its menu where it was; the menu is filled all the same.
        if (Engine::Transform* anchor = view->buildMenuHolder.Get()) {
            menu->transform()->set_position(anchor->position());
        }
        Fill(*menu, view->Data);
    }
}

void BuildMenusLayout::SetData(const Data::BuildingData& building) {
    BuildMenuView* menu = MenuByType(building.type);
    if (menu == nullptr) {
        TovuLogger::Error("BuildMenusLayout: no build menu for " + building.type);
        return;
    }
    Fill(*menu, building);
}

void BuildMenusLayout::Fill(BuildMenuView& menu, const Data::BuildingData& building) {
    const std::string name = IconName(building);
    // The load can finish after this call returns, so the handler holds a Ref it can test, plus
    // its own copy of the building.
    Engine::Ref<BuildMenuView> target(&menu);
    BuildingIconLoader::Load(name).Done(
        [target, building](const std::shared_ptr<Engine::Sprite>& sprite) {
            if (BuildMenuView* live = target.Get()) {
                live->Set(building, sprite);
            }
        },
        [name](const std::exception_ptr& e) {
            // Nothing is set on the menu here, so it keeps its earlier data and picture together.
            TovuLogger::Error(e, "BuildMenusLayout: can't load the build menu picture " + name);
        });
}

void BuildMenusLayout::Toggle(bool on) {
    gameObject()->SetActive(on);
    for (const auto& [type, menu] : menus_) {
        if (BuildMenuView* live = menu.Get()) {
            live->gameObject()->SetActive(on);
        }
    }
}

void BuildMenusLayout::HandleBuildStarted(const std::string& type) {
    // A type without a menu is passed over with no log line, unlike in SetData.
    if (BuildMenuView* menu = MenuByType(type)) {
        menu->gameObject()->SetActive(false);
    }
}

void BuildMenusLayout::HandleBuildComplete(const std::string& type) {
    if (BuildMenuView* menu = MenuByType(type)) {
        menu->gameObject()->SetActive(true);
    }
}

}  // namespace Tovu::Covel
