#pragma once

#include <optional>

#include "engine/data/Json.h"
#include "server/messages/BaseResponse.h"
#include "server/messages/UserDataResponse.h"

namespace Tovu::Services::API::Response {

// The reply of "/user/Refresh" and "/user/refresh": the player block and the letter-token word (which it
// takes from its base).
struct RefreshPlayerResponse : BaseResponse {
    std::optional<UserDataResponse> userData;

    TOVU_JSON_RECORD_DERIVED(RefreshPlayerResponse, BaseResponse, (userData))
};

}  // namespace Tovu::Services::API::Response
