// The sign-in operations, whose one reply record holds nearly every block of the game.
#include "server/api/ApiOperationCalls.h"

namespace Tovu::Services::API {

TOVU_API_CALL(LoginFacebookUser, LoginResponseEvent)
TOVU_API_CALL(LoginGuestUser, LoginResponseEvent)
TOVU_API_CALL(LoginAppleUser, LoginResponseEvent)

}  // namespace Tovu::Services::API
