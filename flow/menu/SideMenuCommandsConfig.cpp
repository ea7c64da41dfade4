/*
 * Loads the side menu's rows through the asset database, registering their asset type on the way.
 * The reader registered here fills the list from JSON and then derives each analytics name.
 */
#include "flow/menu/SideMenuCommandsConfig.h"

#include "engine/data/AssetDatabase.h"

namespace Tovu::SideMenu {

void SideMenuCommandsConfig::CopyTitlesToNames() {
    for (SideMenuCommand& command : items) {
        command.name = command.title;
    }
}

std::shared_ptr<SideMenuCommandsConfig> SideMenuCommandsConfig::Load() {
    RegisterSideMenuAssetTypes();
    return Engine::AssetDatabase::Shared().Load<SideMenuCommandsConfig>(Path);
}

void RegisterSideMenuAssetTypes(Engine::AssetTypeRegistry& registry) {
    // Load() comes through here on every call, so a kind already known is left as it is.
    if (registry.Has(SideMenuCommandsConfig::kTypeName)) {
        return;
    }
    registry.Register(
        SideMenuCommandsConfig::kTypeName, [] { return std::make_shared<SideMenuCommandsConfig>(); },
        [](Engine::Object& asset, const Engine::JsonValue& json) {
            auto& list = static_cast<SideMenuCommandsConfig&>(asset);
            Engine::ReadJson(json, static_cast<Core::ScriptableList<SideMenuCommand>&>(list));
            // Has to follow the read: it copies the titles just parsed and replaces any `name` the
            // JSON carried.
            list.CopyTitlesToNames();
        });
}

}  // namespace Tovu::SideMenu
