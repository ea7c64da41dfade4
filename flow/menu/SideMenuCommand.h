#pragma once

#include <string>

#include "core/lists/IIdentifiable.h"
#include "engine/data/Json.h"

namespace Tovu::SideMenu {

// One row of the side menu as the menu list authors it. `sprite` is the resource path of the row's icon
// (empty: the row template's icon stays); `title` is the key of the row's title in the text context "Menu"
// and its fallback; `name` is the row's analytics name, the same as `title` once the list is loaded. A row
// with `isDev` set is for development and never shown.
struct SideMenuCommand : Core::IIdentifiable {
    std::string name;
    std::string uiAction;
    std::string sprite;
    std::string title;
    bool isDev = false;

    // The row's action, so the list can be searched by action name.
    std::string Id() const override { return uiAction; }

    TOVU_JSON_RECORD(SideMenuCommand, (name), (uiAction), (sprite), (title), (isDev))
};

}  // namespace Tovu::SideMenu
