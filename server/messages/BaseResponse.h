#pragma once

#include <optional>

#include "collectibles/data/TokensData.h"
#include "engine/data/Json.h"

namespace Tovu::Services::API::Response {

struct BaseResponse {
    std::optional<Collectibles::TokensData> tokensData;

    TOVU_JSON_RECORD(BaseResponse, (tokensData))
};

}  // namespace Tovu::Services::API::Response
