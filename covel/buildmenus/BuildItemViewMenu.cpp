// BuildItemView::ToggleMenu lives with the build menus: it opens one, and the building views do not depend
// on the menus.
#include <algorithm>
#include <exception>

#include "core/logger/TovuLogger.h"
#include "covel/buildmenus/BuildMenuView.h"
#include "covel/buildmenus/BuildingIconLoader.h"
#include "covel/views/BuildItemView.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/device/Application.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Covel {

using Core::Logger::TovuLogger;

// Closes the open menu and returns null, or makes a new one under the holder and returns it. Null
// also comes back when the holder or the template's menu is missing, so callers can't read it as
// "closed" alone.
BuildMenuView* BuildItemView::ToggleMenu() {
    Engine::Transform* holder = buildMenuHolder.Get();
    // A menu already marked for destruction doesn't count as open, so a toggle right after a close
    // makes a new menu.
    if (BuildMenuView* open = gameObject()->GetComponentInChildren<BuildMenuView>(true);
        open != nullptr && !open->gameObject()->IsBeingDestroyed()) {
        if (Engine::Application::isPlaying()) {
            Engine::Destroy(open->gameObject());
        } else {
            Engine::DestroyImmediate(open->gameObject());
        }
        if (holder != nullptr) {
            holder->gameObject()->SetActive(false);
        }
        return nullptr;
    }
    if (holder == nullptr) {
        TovuLogger::Error("BuildItemView: no build menu holder on " + gameObject()->name());
        return nullptr;
    }
    Engine::GameObject* root = Engine::TemplateRegistry::Shared().Instantiate(buildMenuResPath, holder);
    BuildMenuView* menu = root != nullptr ? root->GetComponent<BuildMenuView>() : nullptr;
    if (menu == nullptr) {
        TovuLogger::Error("BuildItemView: the template " + buildMenuResPath + " makes no build menu");
        return nullptr;
    }
    if (!Data.type.empty()) {
        // The picture shows the next level: progress 1 asks for level 2, and progress 4 of 4 stays
        // at 4. The inner max keeps the upper bound from dropping below 0, which std::clamp needs.
        const int level = std::clamp(Data.progress + 1, 0, std::max(Data.maxProgress, 0));
        const std::string name = IconPath(Data.type, level);
        // The callback checks this reference because the menu may be closed before the picture
        // arrives. The data is copied for the same reason: it must match the picture asked for.
        Engine::Ref<BuildMenuView> target(menu);
        BuildingIconLoader::Load(name, DefaultTheme)
            .Done(
                [target, data = Data](const std::shared_ptr<Engine::Sprite>& sprite) {
                    if (BuildMenuView* live = target.Get()) {
                        live->Set(data, sprite);
                    }
                },
                [name](const std::exception_ptr& e) {
                    TovuLogger::Error(e, "BuildItemView: can't load the build menu picture " + name);
                });
    }
    holder->gameObject()->SetActive(true);
    return menu;
}

}  // namespace Tovu::Covel
