#pragma once

#include <memory>
#include <optional>

#include "engine/data/Json.h"
#include "server/data/ActionResponse.h"
#include "server/messages/UserDataResponse.h"

namespace Tovu::Services::API::Response {

// The reply of "/attack/change": the action with the new target.
struct AttackChangeResponse {
    std::optional<UserDataResponse> userData;
    std::shared_ptr<ActionResponse> actionData;

    TOVU_JSON_RECORD(AttackChangeResponse, (userData), (actionData))
};

}  // namespace Tovu::Services::API::Response
