#pragma once

#include <map>
#include <string>
#include <vector>

#include "covel/buildmenus/BuildMenuView.h"
#include "covel/views/BuildItemView.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "server/data/BuildingData.h"

namespace Tovu::Covel {

// The build screen's BuildMenu layout: one build menu per building type, made from a template the first
// time the layout is given the building views and reused afterwards (moved to the view's build-menu anchor
// and refilled).
class BuildMenusLayout : public Engine::Behaviour {
public:
    // The template path of one menu.
    std::string buildMenuTemplate = "BuildMenuPrefab";

    // For each building view: its type's menu (made under the layout the first time), moved to the view's
    // build-menu anchor and filled with the view's data.
    void SetData(const std::vector<BuildItemView*>& views);
    // Refills the menu of the building's type (which must have one; else an error line).
    void SetData(const Data::BuildingData& building);
    // Shows or hides the layout and every menu.
    void Toggle(bool on);
    // A building's menu is hidden from the start of its build until the build is done.
    void HandleBuildStarted(const std::string& type);
    void HandleBuildComplete(const std::string& type);

    // The menu of a building type; null when there is none.
    BuildMenuView* MenuByType(const std::string& type) const;
    const std::map<std::string, Engine::Ref<BuildMenuView>>& menus() const { return menus_; }

    // "building_<type>_0<level>" with the next level, or the last one for a complete building.
    static std::string IconName(const Data::BuildingData& building);

private:
    BuildMenuView* GetOrCreate(const std::string& type);
    void Fill(BuildMenuView& menu, const Data::BuildingData& building);

    std::map<std::string, Engine::Ref<BuildMenuView>> menus_;
};

}  // namespace Tovu::Covel
