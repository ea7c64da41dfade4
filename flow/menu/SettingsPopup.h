#pragma once

#include <memory>

#include "core/popups/PromisePopup.h"
#include "core/variables/BoolVar.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "server/api/WebLinks.h"
#include "server/models/UserModel.h"
#include "server/models/UserPrefsConfig.h"

namespace Tovu::SideMenu {

// The settings: the app's version and the player's id, switches for sound effects, music and the two kinds
// of notification (each kept in the stored settings the moment it flips, so the next start finds it), and
// buttons that open the game's pages. It resolves when closed.
class SettingsPopup : public Core::PromisePopup<> {
public:
    // ---- Set by the template builder.
    std::shared_ptr<User::UserModel> userModel;
    Engine::Ref<Engine::Text> infoText;
    // The stored switches the toggles show and change.
    std::shared_ptr<User::UserPrefsConfig> userPrefs;
    Engine::Ref<Engine::Toggle> soundToggle;
    Engine::Ref<Engine::Toggle> musicToggle;
    Engine::Ref<Engine::Toggle> notificationsToggle;
    Engine::Ref<Engine::Toggle> lootAndAttackNotificationsToggle;
    // The pages the link buttons open.
    std::shared_ptr<Services::API::WebLinks> webLinks;
    Engine::Ref<Engine::Button> facebookButton;
    Engine::Ref<Engine::Button> instagramButton;
    Engine::Ref<Engine::Button> twitterButton;
    Engine::Ref<Engine::Button> termsButton;
    Engine::Ref<Engine::Button> privacyPolicyButton;
    Engine::Ref<Engine::Button> supportButton;

    // "<version> - <player id>".
    static std::string InfoText(const std::string& version, const std::string& uid);

protected:
    void OnAwake() override;
    void ClosePopupRequested() override;
};

}  // namespace Tovu::SideMenu
