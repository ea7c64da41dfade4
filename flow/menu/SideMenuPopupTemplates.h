#pragma once

#include <memory>

#include "core/events/GameEventArg.h"
#include "engine/data/TemplateRegistry.h"
#include "flow/menu/SideMenuCommandsConfig.h"
#include "flow/menu/SideMenuController.h"
#include "server/api/ApiService.h"
#include "server/api/WebLinks.h"
#include "server/config/IConfigService.h"
#include "server/dictionary/DictionaryConfig.h"
#include "server/models/UserModel.h"
#include "server/models/UserPrefsConfig.h"

namespace Tovu::SideMenu {

// The template paths of the side menu, its row and the two popups it leads to, as the popup table
// (resources/PopupsTypeToResource.json) lists them.
struct SideMenuPopupPaths {
    static constexpr const char* SideMenu = "Popups/SideMenu";
    static constexpr const char* SideMenuRow = "Popups/SideMenuRow";
    static constexpr const char* SettingsPopup = "Popups/SettingsPopup";
    static constexpr const char* EditGuestPopup = "Popups/EditGuestPopup";
};

// The shared objects the templates hand to their components. Unset entries leave the components without
// them (no rows, no badges, no toggles, no links, no request).
struct SideMenuTemplateAssets {
    std::shared_ptr<SideMenuCommandsConfig> menuCommands;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<SideMenuController::GiftsModel> userGiftsModel;
    std::shared_ptr<Dictionary::DictionaryConfig> texts;
    std::shared_ptr<User::UserPrefsConfig> userPrefs;
    std::shared_ptr<Services::API::WebLinks> webLinks;
    std::shared_ptr<Services::API::ApiService> apiService;
    std::shared_ptr<Core::Events::GameEventArg> startLoading;
    std::shared_ptr<Core::Events::GameEventArg> stopLoading;
    // The remote list of guest avatars; the registered configuration service when unset.
    std::shared_ptr<Services::IConfigService> configService;
};

// Registers the builders of the side menu (a dimmed backdrop and a panel that slides in from the right with
// the player's name, the rows, an edit-profile, a store and a Facebook button and a close button), of one
// menu row (icon, title with its shadow, badge), of the settings popup and of the guest profile editor.
// Each builds under the parent it is given and sets its components' fields before they wake.
void RegisterSideMenuPopupTemplates(SideMenuTemplateAssets assets,
                                    Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::SideMenu
