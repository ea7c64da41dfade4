// The social operations: gifts, daily gifts and the referent's reward.
#include "server/api/ApiOperationCalls.h"

namespace Tovu::Services::API {

TOVU_API_CALL(CollectGifts, CollectGiftsResponseEvent)
TOVU_API_CALL(CollectDailyGifts, CollectDailyGiftsResponseEvent)
TOVU_API_CALL(CollectReferentReward, ReferentCollectResponseEvent)
TOVU_API_CALL(SendGifts, SendGiftsResponseEvent)

}  // namespace Tovu::Services::API
