#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "server/models/UserModel.h"

namespace Tovu::SideMenu {

// On a text widget: each time it is enabled the text shows the player's display name, with right-to-left
// names put in display order.
class NameView : public Engine::Behaviour {
public:
    std::shared_ptr<User::UserModel> userModel;

protected:
    void OnEnable() override;
};

}  // namespace Tovu::SideMenu
