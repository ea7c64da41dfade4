#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"

namespace Tovu::Services::API::Request {

// The body of "/campaign/claim": the campaign code of a bonus link.
struct CampaignBonusRequest {
    std::string campaign;

    CampaignBonusRequest() = default;
    explicit CampaignBonusRequest(std::string code) : campaign(std::move(code)) {}

    TOVU_JSON_RECORD(CampaignBonusRequest, (campaign))
};

}  // namespace Tovu::Services::API::Request
