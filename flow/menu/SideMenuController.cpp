#include "flow/menu/SideMenuController.h"

#include <utility>

#include "collectibles/interfaces/ICollectiblesService.h"
#include "core/analytics/AnalyticsButton.h"
#include "core/extensions/GeneralExtensionsScene.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/device/Console.h"
#include "server/config/CovelStoryConfigData.h"
#include "server/config/IConfigService.h"
#include "server/user/UserManager.h"
#include "slot/sound/AudioExtensions.h"

namespace Tovu::SideMenu {

namespace {

// Adds a click handler that holds the menu through a Ref and looks it up at each click, so a click
// arriving after the menu is gone does nothing. A button that was not set is skipped.
template <class F>
void OnClick(Engine::Button* button, Engine::Ref<SideMenuController> self, F action) {
    if (button == nullptr) {
        return;
    }
    button->onClick.Add([self, action] {
        if (SideMenuController* menu = self.Get()) {
            action(*menu);
        }
    });
}

}  // namespace

// Fills only the functions still unset, so ones assigned before the popup wakes are kept. Each
// service is looked up once, here, and the result captured: a service registered later is not
// noticed by this menu.
void SideMenuController::BindServices() {
    using Services::ServiceLocator;
    if (!isFacebookLoggedIn || !connectWithFacebook) {
        const auto users = ServiceLocator::TryGetS<Managers::UserManager>();
        if (!isFacebookLoggedIn) {
            isFacebookLoggedIn = [users] { return users && users->IsFacebookLoggedIn(); };
        }
        if (!connectWithFacebook) {
            connectWithFacebook = [users] {
                if (!users) {
                    Engine::Console::Warning("SideMenuController: no user manager to connect with Facebook");
                    // Without a user manager the answer is a resolved false rather than a
                    // rejection, so OnConnectClicked has no failure to report and the menu still
                    // closes.
                    return Engine::Promise<bool>::Resolved(false);
                }
                return users->ConnectWithFacebook();
            };
        }
    }
    if (!albumState) {
        const auto album = ServiceLocator::TryGetS<Services::ICollectiblesService>();
        albumState = [album] {
            return album ? album->GetState() : Collectibles::CollectiblesServiceState::Disabled;
        };
    }
    if (!covelStoriesEnabled) {
        const auto config = ServiceLocator::TryGetS<Services::IConfigService>();
        // The switch is read from the configuration at every call, though rows change only when
        // the list is populated again.
        covelStoriesEnabled = [config] {
            if (!config) {
                return false;
            }
            const auto stories =
                config->GetValue<Covel::CovelStoryConfigData>(Covel::CovelStoryConfigData::ConfigKey);
            return stories && stories->enabled;
        };
    }
}

void SideMenuController::OnAwake() {
    // Must come before PopulateList: IsShown treats an unset function as "stories off" and "album
    // not active", which would hide rows that belong in the menu.
    BindServices();
    PopulateList();
    const Engine::Ref<SideMenuController> self(this);
    OnClick(storeButton.Get(), self, [](SideMenuController& menu) { menu.Resolve(kStore); });
    OnClick(editProfileButton.Get(), self, [](SideMenuController& menu) { menu.OnEditProfileClicked(); });
    OnClick(connectToFacebookButton.Get(), self, [](SideMenuController& menu) { menu.OnConnectClicked(); });
    OnClick(menuCloseButton.Get(), self, [](SideMenuController& menu) { menu.OnCloseButtonClicked(); });
}

void SideMenuController::OnEnable() {
    RefreshBadges();
}

void SideMenuController::RefreshBadges() {
    if (Engine::GameObject* caption = editProfileText.Get()) {
        // An unset function counts as not signed in, so the caption stays visible then.
        caption->SetActive(!(isFacebookLoggedIn && isFacebookLoggedIn()));
    }
    for (const Engine::Ref<SideMenuItemView>& item : sideMenuItems) {
        if (SideMenuItemView* row = item.Get()) {
            row->SetBadge(GetBadgeCount(row->Data()));
        }
    }
}

void SideMenuController::OnConnectClicked() {
    // The link runs on its own: its failure goes to the unhandled-rejection report, and the menu closes now.
    if (connectWithFacebook) {
        connectWithFacebook().Done();
    }
    OnCloseButtonClicked();
}

void SideMenuController::OnCloseButtonClicked() {
    Resolve(kClose);
}

void SideMenuController::OnEditProfileClicked() {
    if (isFacebookLoggedIn && isFacebookLoggedIn()) {
        OnCloseButtonClicked();
    } else {
        Resolve(kEditProfile);
    }
}

void SideMenuController::HandleItemClicked(const std::string& command) {
    Resolve(command);
}

// Exactly one of the two covel rows passes for either value: with the stories on, "CovelReport" is
// disabled and "CovelStory" is not. Other actions are never disabled here.
bool SideMenuController::IsDisabled(const SideMenuCommand& command, bool covelStoriesOn) {
    if (command.uiAction == "CovelReport") {
        return covelStoriesOn;
    }
    if (command.uiAction == "CovelStory") {
        return !covelStoriesOn;
    }
    return false;
}

bool SideMenuController::IsShown(const SideMenuCommand& command) const {
    // Tested before any action name, so a development row stays hidden even if its action is an
    // ordinary one such as "Build".
    if (command.isDev) {
        return false;
    }
    if (IsDisabled(command, covelStoriesEnabled && covelStoriesEnabled())) {
        return false;
    }
    if (command.uiAction == "Collectibles") {
        return albumState && albumState() == Collectibles::CollectiblesServiceState::Active;
    }
    return true;
}

void SideMenuController::PopulateList() {
    // Cleared before the early returns, so after a population that could not run the list is empty
    // instead of naming rows of an earlier one.
    sideMenuItems.clear();
    Engine::Transform* parent = content.Get();
    if (parent == nullptr) {
        return;
    }
    Extensions::GeneralExtensions::RemoveAllChildren(parent);
    if (!menuCommandsConfig) {
        Engine::Console::Warning("SideMenuController: no menu rows to show");
        return;
    }
    const Engine::Ref<SideMenuController> self(this);
    for (const SideMenuCommand& command : menuCommandsConfig->items) {
        if (!IsShown(command)) {
            continue;
        }
        Engine::GameObject* made = Engine::TemplateRegistry::Shared().Instantiate(rowTemplate, parent);
        SideMenuItemView* row = made ? made->GetComponent<SideMenuItemView>() : nullptr;
        if (row == nullptr) {
            Engine::Console::Error("SideMenuController: the row template '" + rowTemplate +
                                   "' has no SideMenuItemView");
            continue;
        }
        // The row keeps only a Ref to the menu, looked up again at each click.
        row->Clicked.Add([self](const std::string& action) {
            if (SideMenuController* menu = self.Get()) {
                menu->HandleItemClicked(action);
            }
        });
        // A table the row template already carries wins. It is settled before Set, so the row has
        // it when it receives its command.
        if (!row->dictionaryConfig) {
            row->dictionaryConfig = dictionaryConfig;
        }
        row->Set(command);
        // Every row reports its press as "<entry name>_pressed".
        auto* analytics = made->GetComponent<Analytics::Utils::AnalyticsButton>();
        if (analytics == nullptr) {
            analytics = made->AddComponent<Analytics::Utils::AnalyticsButton>();
        }
        // A row named "build" reports "build_pressed"; the name comes from the list's title, not
        // from the translated text.
        analytics->SetEventName(command.name + "_pressed");
        // Each row is found by its action's name ("SideMenuRow_Settings"), for scripted presses.
        made->set_name(std::string(kRowNamePrefix) + command.uiAction);
        sideMenuItems.emplace_back(row);
    }
}

// Reads the models at the moment of the call and keeps nothing, so RefreshBadges must run again
// for a change to show. A missing model counts as 0. For "Gifts" the two kinds are added: 4 gold
// and 3 spins gifts give 7.
int SideMenuController::GetBadgeCount(const SideMenuCommand& data) const {
    if (data.uiAction == "Build") {
        return userModel ? userModel->UpgradableBuildingsCount() : 0;
    }
    if (data.uiAction == "Map") {
        return userModel && userModel->dailyIncome->CanCollect() ? 1 : 0;
    }
    if (data.uiAction == "Gifts") {
        if (!userGiftsModel || !userGiftsModel->value) {
            return 0;
        }
        const Social::GiftsContainer& received = userGiftsModel->value->received;
        return static_cast<int>(received.gold.size() + received.spins.size());
    }
    return 0;
}

void SideMenuController::HandlePopupData(const std::string& /*data*/) {
    Audio::AudioExtensions::PlaySound(kOpenSound);
}

void SideMenuController::Resolve(std::string command) {
    Audio::AudioExtensions::PlaySound(kCloseSound);
    // Hidden before the promise is resolved, so code waiting for the answer finds the menu already
    // inactive and can open the next screen.
    gameObject()->SetActive(false);
    ResolveLifeCycle(std::move(command));
}

}  // namespace Tovu::SideMenu
