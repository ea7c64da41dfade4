#pragma once

#include "engine/scene/Transform.h"
#include "flow/login/LoginController.h"

namespace Tovu::Login {

// Builds the login view under `parent`, hidden until LoginController::Show: a title, the buttons object with
// "GuestButton" (no Apple option on its prompt), "FacebookButton" and, inside the Apple layout,
// "AppleButton"; LoginButtons and AppleDefaultSwitch sit on the view. Returns the view's controller.
LoginController* BuildLoginView(Engine::Transform& parent);

}  // namespace Tovu::Login
