#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Login {

// Chooses the login buttons' layout when it is enabled. Sign in with Apple is not offered as a layout on this
// platform, so the default layout shows and the Apple layout hides.
class AppleDefaultSwitch : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> defaultView;
    Engine::Ref<Engine::GameObject> appleView;
    // Kept for the authoring tools; no code reads it.
    bool showSignInOnEditor = true;

    // Whether the Apple layout is the one to show: never on this platform.
    static bool ShouldShowAppleSignIn() { return false; }

protected:
    void OnEnable() override;
};

}  // namespace Tovu::Login
