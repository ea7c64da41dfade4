// The operations that link the player to others: the referrer, the notifications' registration token and
// their settings.
#include "server/api/ApiOperationCalls.h"

namespace Tovu::Services::API {

TOVU_API_CALL(LinkReferrer, OnLinkReferrerEvent)
TOVU_API_CALL(LinkRegistrationToken, OnLinkRegistrationTokenEvent)
TOVU_API_CALL(UpdateNotificationSettings, NotificationsSettingsUpdateEvent)

}  // namespace Tovu::Services::API
