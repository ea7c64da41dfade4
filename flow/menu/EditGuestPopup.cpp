/*
 * Runs the guest profile editor: it fills in the player's name, keeps the save button in step with
 * the field, and sends a changed name or picture to the server. CleanName decides both whether the
 * button is on and what Save sends, so the two can't disagree about an empty name. Save and the
 * Facebook button follow the same path: raise the start channel, wait on a promise, close on
 * success, and raise the stop channel whatever the outcome. Closing goes through
 * ClosePopupRequested, which also resolves the popup's promise.
 */
#include "flow/menu/EditGuestPopup.h"

#include <utility>

#include "core/services/ServiceLocator.h"
#include "engine/device/Console.h"
#include "server/messages/EditUserProfileRequest.h"
#include "server/messages/EditUserProfileResponse.h"
#include "server/user/UserManager.h"

namespace Tovu::SideMenu {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

// Trims before counting, so leading spaces don't use up the limit, and again after the cut. For
// "abcdefghijklmnopqrs tuv" the 20th character is the space, so the cut leaves a trailing space
// and the second trim returns 19 letters.
std::string EditGuestPopup::CleanName(std::string_view typed) {
    std::string_view name = Trim(typed);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A byte that does not continue a UTF-8 sequence starts a character.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) {
            // Reached at the first byte of the 21st character, so cutting at `i` never splits a
            // multi-byte character.
            if (characters == kMaxNameLength) {
                name = name.substr(0, i);
                break;
            }
            ++characters;
        }
    }
    return std::string(Trim(name));
}

void EditGuestPopup::OnAwake() {
    // A function set beforehand is kept. Without a user manager the fallback resolves to false, so
    // the click still releases the loading and the editor stays open.
    if (!connectWithFacebook) {
        const auto users = Services::ServiceLocator::TryGetS<Managers::UserManager>();
        connectWithFacebook = [users] {
            if (!users) {
                Engine::Console::Warning("EditGuestPopup: no user manager to connect with Facebook");
                return Engine::Promise<bool>::Resolved(false);
            }
            return users->ConnectWithFacebook();
        };
    }
    const Engine::Ref<EditGuestPopup> self(this);
    if (Engine::Button* save = saveButton.Get()) {
        save->onClick.Add([self] {
            if (EditGuestPopup* popup = self.Get()) {
                popup->Save();
            }
        });
    }
    if (Engine::Button* fb = fbButton.Get()) {
        fb->onClick.Add([self] {
            if (EditGuestPopup* popup = self.Get()) {
                popup->HandleFacebookClick();
            }
        });
    }
    if (Engine::InputField* field = inputField.Get()) {
        field->onValueChanged.Add([self](const std::string&) {
            if (EditGuestPopup* popup = self.Get()) {
                popup->RefreshSaveButton();
            }
        });
    }
}

void EditGuestPopup::HandlePopupOpen() {
    if (Engine::InputField* field = inputField.Get(); field != nullptr && userModel) {
        // Setting the text this way doesn't raise onValueChanged, hence the explicit
        // RefreshSaveButton below.
        field->SetTextWithoutNotify(userModel->GetUserName());
    }
    RefreshSaveButton();
}

void EditGuestPopup::RefreshSaveButton() {
    Engine::Button* save = saveButton.Get();
    if (save == nullptr) {
        return;
    }
    const Engine::InputField* field = inputField.Get();
    save->set_interactable(field != nullptr && !CleanName(field->text()).empty());
}

void EditGuestPopup::RaiseLoading(const std::shared_ptr<Core::Events::GameEventArg>& channel) {
    if (channel) {
        channel->Raise(LoadingId);
    }
}

void EditGuestPopup::Save() {
    const Engine::InputField* field = inputField.Get();
    const std::string name = CleanName(field != nullptr ? field->text() : std::string());
    if (name.empty()) {
        ClosePopupRequested();
        return;
    }
    const std::string currentName = userModel ? userModel->GetUserName() : std::string();
    const std::string currentPicture = userModel ? userModel->profileImageUrl->value : std::string();
    const AvatarSelection* picker = avatarSelection.Get();
    // Without a picker the current picture stands in, so only a new name can then cause a request.
    const std::string picture = picker != nullptr ? picker->GetSelectedAvatarUrl() : currentPicture;
    if (name == currentName && picture == currentPicture) {
        ClosePopupRequested();
        return;
    }
    // Checked before the start channel is raised, so this return leaves no loading waiting for its
    // stop.
    if (!apiService) {
        Engine::Console::Error("EditGuestPopup: no server client to save the profile with");
        return;
    }
    RaiseLoading(startLoading);
    const Engine::Ref<EditGuestPopup> self(this);
    apiService->EditUserProfile(User::EditUserProfileRequest(name, picture))
        .Then([self](const auto&) {
            if (EditGuestPopup* popup = self.Get()) {
                popup->CloseButtonClicked();
            }
        })
        .Finally([stop = stopLoading] {
            // The channel is captured by itself rather than through the popup, so the loading is
            // released even if the popup has gone by the time the reply comes.
            if (stop) {
                stop->Raise(LoadingId);
            }
        })
        .Done();
}

void EditGuestPopup::HandleFacebookClick() {
    RaiseLoading(startLoading);
    const Engine::Ref<EditGuestPopup> self(this);
    connectWithFacebook()
        .Then([self](bool linked) {
            // A promise that resolves to false means no link was made, and the editor stays open.
            if (EditGuestPopup* popup = self.Get(); popup != nullptr && linked) {
                popup->CloseButtonClicked();
            }
        })
        .Finally([stop = stopLoading] {
            if (stop) {
                stop->Raise(LoadingId);
            }
        })
        .Done();
}

// Resolves the popup's promise after the base class has handled the close; callers waiting on
// ShowPopup depend on this.
void EditGuestPopup::ClosePopupRequested() {
    PromisePopup::ClosePopupRequested();
    ResolveLifeCycle();
}

}  // namespace Tovu::SideMenu
