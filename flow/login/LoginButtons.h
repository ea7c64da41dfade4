#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Login {

// Hides the login buttons meant only for accounts not linked with Facebook (the guest button) when the
// stored account is linked, each time it is enabled. The user manager is looked up when needed; without one
// the account counts as not linked.
class LoginButtons : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> noFacebookLoginButtons;

protected:
    void OnEnable() override;
};

}  // namespace Tovu::Login
