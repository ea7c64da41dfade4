/*
 * Gives the campaign claim the same reply shape as other reward replies, adding no field of its
 * own.
 */
#pragma once

#include "engine/data/Json.h"
#include "server/messages/RewardsResponse.h"

namespace Tovu::Services::API::Response {

// The reply of "/campaign/claim".
struct CampaignBonusResponse : Rewards::Api::RewardsResponse {
    TOVU_JSON_RECORD_DERIVED(CampaignBonusResponse, Rewards::Api::RewardsResponse)
};

}  // namespace Tovu::Services::API::Response
