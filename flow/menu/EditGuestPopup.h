#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/events/GameEventArg.h"
#include "core/popups/PromisePopup.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "flow/menu/AvatarSelection.h"
#include "server/api/ApiService.h"
#include "server/models/UserModel.h"

namespace Tovu::SideMenu {

// The guest profile editor: a name, an avatar from the remote list, a save button and a Facebook connect
// button. It resolves when closed.
//
// Saving sends the name cleaned by CleanName (surrounding white space trimmed, then at most kMaxNameLength
// characters) with the chosen avatar's address to the server, and closes once the server has taken them. A
// name that is empty once trimmed is never sent: the save button is off while the field holds one, and a
// save that comes anyway closes the editor, the old name staying. A name and avatar the player already has
// close it without a request. While the request runs the loading channels carry LoadingId; a failed request
// leaves the editor open and goes to the unhandled-rejection report.
class EditGuestPopup : public Core::PromisePopup<> {
public:
    static constexpr const char* LoadingId = "EditGuestPopup";
    static constexpr std::size_t kMaxNameLength = 20;

    // ---- Set by the template builder.
    std::shared_ptr<User::UserModel> userModel;
    Engine::Ref<Engine::Button> saveButton;
    Engine::Ref<Engine::Button> fbButton;
    std::shared_ptr<Core::Events::GameEventArg> startLoading;
    std::shared_ptr<Core::Events::GameEventArg> stopLoading;
    std::shared_ptr<Services::API::ApiService> apiService;
    Engine::Ref<Engine::InputField> inputField;
    Engine::Ref<AvatarSelection> avatarSelection;
    // The Facebook link (true once linked); bound when the editor wakes to the registered user manager when
    // left unset.
    std::function<Engine::Promise<bool>()> connectWithFacebook;

    // The name as it is sent: trimmed of surrounding white space, then cut to kMaxNameLength characters
    // (whole UTF-8 characters, trimmed again at the cut).
    static std::string CleanName(std::string_view typed);

    // What the save button does.
    void Save();
    void HandleFacebookClick();

protected:
    void OnAwake() override;
    void HandlePopupOpen() override;
    void ClosePopupRequested() override;

private:
    void RefreshSaveButton();
    void RaiseLoading(const std::shared_ptr<Core::Events::GameEventArg>& channel);
};

}  // namespace Tovu::SideMenu
