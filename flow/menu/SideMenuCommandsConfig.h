#pragma once

#include <memory>

#include "core/lists/ScriptableList.h"
#include "engine/data/AssetTypeRegistry.h"
#include "flow/menu/SideMenuCommand.h"

namespace Tovu::SideMenu {

// The side menu's rows in menu order: a data asset loaded from the built-in resources at Path.
//
//   resources/SideMenuCommandsConfig.json:
//   {"$type": "SideMenuCommandsConfig", "items": [{"uiAction": "Build", "title": "build",
//    "sprite": "Art/Icons/Menu/Build"}, ...]}
//
// Reading the list sets each row's `name` to its `title`.
class SideMenuCommandsConfig : public Core::ScriptableList<SideMenuCommand> {
public:
    static constexpr const char* Path = "SideMenuCommandsConfig";
    static constexpr const char* kTypeName = "SideMenuCommandsConfig";

    // Each row's analytics name becomes its title.
    void CopyTitlesToNames();

    // The asset at Path (its kind registered first); null, with the database's log line, when it is missing.
    static std::shared_ptr<SideMenuCommandsConfig> Load();
};

// Makes the "SideMenuCommandsConfig" kind of asset known to the AssetDatabase. Calling again changes nothing.
void RegisterSideMenuAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::SideMenu
