// The player's operations: the Facebook link, the player fetches and the profile.
#include "server/api/ApiOperationCalls.h"

namespace Tovu::Services::API {

TOVU_API_CALL(LinkWithFacebook, LinkWithFacebookResponseEvent)
TOVU_API_CALL_NO_ARG(GetPlayer, GetPlayerResponseEvent)
TOVU_API_CALL_NO_ARG(RefreshPlayer, RefreshPlayerResponseEvent)
TOVU_API_CALL(EditUserProfile, EditUserProfileResponseEvent)

}  // namespace Tovu::Services::API
