#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "server/config/IConfigService.h"
#include "server/models/UserModel.h"

namespace Tovu::SideMenu {

// The guest's avatar choice inside the guest profile editor: the pictures listed in the remote object
// "guest_avatars", stepped through with Next and Prev (wrapping round), the chosen one shown in
// `profilePic`. Each time it is enabled it reads the list again and starts at the player's current picture
// (the first when that is not in the list).
//
// An empty list offers no choice: the picture and the step buttons are hidden, and the selected address is
// the player's current picture, so a save keeps it.
class AvatarSelection : public Engine::Behaviour {
public:
    // ---- Set by the template builder.
    Engine::Ref<Engine::Image> profilePic;
    std::shared_ptr<User::UserModel> userModel;
    // Where the list comes from; the registered configuration service when unset.
    std::shared_ptr<Services::IConfigService> configService;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Engine::Button> prevButton;

    std::vector<std::string> guestIconsUrl;
    int avatarIndex = 0;

    void Refresh();
    void Next();
    void Prev();
    std::string GetSelectedAvatarUrl() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::string CurrentPicture() const;
};

}  // namespace Tovu::SideMenu
