#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collectibles/interfaces/CollectiblesServiceState.h"
#include "core/popups/PromisePopup.h"
#include "core/variables/VarType.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "flow/menu/SideMenuCommandsConfig.h"
#include "flow/menu/SideMenuItemView.h"
#include "server/dictionary/DictionaryConfig.h"
#include "server/models/UserModel.h"
#include "server/records/social/UserGiftsData.h"

namespace Tovu::SideMenu {

// The game's main menu, a popup opened without data (the data is not read). It lists the rows of
// `menuCommandsConfig` and resolves with the chosen row's action name; it opens nothing itself. Its store
// button resolves "Store"; its edit-profile button "EditProfile" (for a player signed in with Facebook
// "Close"); its connect button starts the Facebook link without waiting for it and resolves "Close"; its
// close control resolves "Close". The back key, which reaches ClosePopupRequested, leaves it open.
//
// Rows are made once, when the popup wakes, leaving out development rows, the covel report while the covel
// stories are on (the stories while they are off), and the album while its state is not Active. Badges are
// counted each time the popup is enabled: "Build" the affordable upgrades, "Map" 1 while the daily income
// can be collected, "Gifts" the gold and spins gifts waiting; any other row 0.
class SideMenuController : public Core::PromisePopup<std::string, std::string> {
public:
    // The object name of a row is this prefix and its action's name.
    static constexpr const char* kRowNamePrefix = "SideMenuRow_";
    static constexpr const char* kClose = "Close";
    static constexpr const char* kStore = "Store";
    static constexpr const char* kEditProfile = "EditProfile";
    static constexpr const char* kOpenSound = "side_menu_open";
    static constexpr const char* kCloseSound = "side_menu_close";

    using GiftsModel = Core::VarType<std::optional<Social::UserGiftsData>>;

    // ---- Set by the template builder.
    std::shared_ptr<SideMenuCommandsConfig> menuCommandsConfig;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<GiftsModel> userGiftsModel;
    // The template path of one row; its root carries a SideMenuItemView.
    std::string rowTemplate;
    // The rows' text table, handed to each row.
    std::shared_ptr<Dictionary::DictionaryConfig> dictionaryConfig;
    Engine::Ref<Engine::Transform> content;
    Engine::Ref<Engine::Button> storeButton;
    Engine::Ref<Engine::Button> editProfileButton;
    Engine::Ref<Engine::Button> connectToFacebookButton;
    // The menu's own close control (the popup base's closeButton goes to the close request, which the menu
    // ignores).
    Engine::Ref<Engine::Button> menuCloseButton;
    Engine::Ref<Engine::GameObject> editProfileText;

    // ---- The services the menu asks, bound when it wakes to the registered ones when left unset: the user
    // manager (Facebook sign-in and link), the album service (its state) and the remote configuration (the
    // covel stories switch). With none registered: not signed in with Facebook, no link, the album not
    // Active, the stories off.
    std::function<bool()> isFacebookLoggedIn;
    std::function<Engine::Promise<bool>()> connectWithFacebook;
    std::function<Collectibles::CollectiblesServiceState()> albumState;
    std::function<bool()> covelStoriesEnabled;

    // The rows of the last population.
    std::vector<Engine::Ref<SideMenuItemView>> sideMenuItems;

    void OnCloseButtonClicked();
    void OnEditProfileClicked();
    void HandleItemClicked(const std::string& command);
    int GetBadgeCount(const SideMenuCommand& data) const;
    static bool IsDisabled(const SideMenuCommand& command, bool covelStoriesOn);
    void PopulateList();
    void RefreshBadges();

protected:
    void OnAwake() override;
    void OnEnable() override;
    void HandlePopupData(const std::string& data) override;
    // Plays the close sound, deactivates the popup's object and resolves the show with `command`.
    void Resolve(std::string command) override;

private:
    void BindServices();
    void OnConnectClicked();
    bool IsShown(const SideMenuCommand& command) const;
};

}  // namespace Tovu::SideMenu
