/*
 * Carries one optional block, left unset when the reply has no tokensData or a null.
 */
#pragma once

#include <optional>

#include "engine/data/Json.h"
#include "server/records/collectibles/TokensData.h"

namespace Tovu::Services::API::Response {

struct BaseResponse {
    std::optional<Collectibles::TokensData> tokensData;

    TOVU_JSON_RECORD(BaseResponse, (tokensData))
};

}  // namespace Tovu::Services::API::Response
