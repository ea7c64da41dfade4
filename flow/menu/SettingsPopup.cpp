/*
 * Connects the settings popup's widgets to stored switches and web addresses when it wakes.
 * BindSwitch and BindLink do the wiring, skipping a widget or value that is absent, so a partly
 * filled template still works. After that the handlers act on the stored values directly, without
 * going through the popup.
 */
#include "flow/menu/SettingsPopup.h"

#include <string>

#include "engine/device/Application.h"
#include "engine/device/Console.h"

namespace Tovu::SideMenu {

namespace {

// The toggle shows the stored switch and writes every flip back at once.
void BindSwitch(Engine::Toggle* toggle, const std::shared_ptr<Core::BoolVar>& stored) {
    if (toggle == nullptr || !stored) {
        return;
    }
    // Shows the stored value without raising a change, so opening the popup doesn't write the
    // settings.
    toggle->SetIsOnWithoutNotify(stored->value);
    // Held weakly, so the toggle doesn't keep the setting alive; a flip after it is gone is
    // ignored.
    toggle->onValueChanged.Add([weak = std::weak_ptr<Core::BoolVar>(stored)](bool on) {
        if (const auto value = weak.lock()) {
            value->SetAndNotify(on);
            value->Save();
        }
    });
}

void BindLink(Engine::Button* button, const std::shared_ptr<Core::StringVar>& address) {
    if (button == nullptr || !address) {
        return;
    }
    button->onClick.Add([weak = std::weak_ptr<Core::StringVar>(address)] {
        // The address is read at click time, so a value that changes after the popup wakes is the
        // one opened.
        const auto link = weak.lock();
        if (!link || link->value.empty()) {
            Engine::Console::Warning("SettingsPopup: the link has no address");
            return;
        }
        Engine::Application::OpenURL(link->value);
    });
}

}  // namespace

std::string SettingsPopup::InfoText(const std::string& version, const std::string& uid) {
    return version + " - " + uid;
}

void SettingsPopup::OnAwake() {
    if (Engine::Text* info = infoText.Get()) {
        // Set once on waking. Without a player model the id is empty, so version "1.0.0" shows as
        // "1.0.0 - ".
        info->set_text(InfoText(Engine::Application::version(),
                                userModel ? userModel->userStateConfig->value.uid : std::string()));
    }
    if (userPrefs) {
        BindSwitch(soundToggle.Get(), userPrefs->sfxOn);
        BindSwitch(musicToggle.Get(), userPrefs->musicOn);
        BindSwitch(notificationsToggle.Get(), userPrefs->notificationsOn);
        BindSwitch(lootAndAttackNotificationsToggle.Get(), userPrefs->lootAndAttackNotificationsOn);
    }
    if (webLinks) {
        BindLink(facebookButton.Get(), webLinks->facebook);
        BindLink(instagramButton.Get(), webLinks->instagram);
        BindLink(twitterButton.Get(), webLinks->twitter);
        BindLink(termsButton.Get(), webLinks->terms);
        BindLink(privacyPolicyButton.Get(), webLinks->privacyPolicy);
        BindLink(supportButton.Get(), webLinks->support);
    }
}

// The base class handles the close first; resolving then tells whoever waits on the popup.
void SettingsPopup::ClosePopupRequested() {
    PromisePopup::ClosePopupRequested();
    ResolveLifeCycle();
}

}  // namespace Tovu::SideMenu
