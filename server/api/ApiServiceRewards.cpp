// The operations that grant: the covel's build and daily income, the rewards claims and the campaign bonus.
#include "server/api/ApiOperationCalls.h"

namespace Tovu::Services::API {

TOVU_API_CALL(Build, BuildResponseEvent)
TOVU_API_CALL_NO_ARG(CollectMapBonus, MapCollectResponseEvent)
TOVU_API_CALL(ClaimRewards, ClaimRewardsResponseEvent)
TOVU_API_CALL(ClaimCampaignBonus, CampaignBonusClaimEvent)

}  // namespace Tovu::Services::API
