#pragma once

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"

namespace Tovu::Managers {

// How the player is signed in, for code below the user manager that only needs to name the sign-in (the
// analytics events' "login_method"). The user manager is filed under this name as well as its own. Main
// thread only.
class ISignInState : public Core::ServiceLocator::IGameService {
public:
    virtual bool IsGuestLoggedIn() const = 0;
    virtual bool IsFacebookLoggedIn() const = 0;
    virtual bool IsAppleLoggedIn() const = 0;
};
TOVU_SERVICE_NAME(ISignInState)

}  // namespace Tovu::Managers
