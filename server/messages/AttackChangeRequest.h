#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"

namespace Tovu::Services::API::Request {

// The body of "/attack/change": the player chosen as the new attack target.
struct AttackChangeRequest {
    std::string uid;

    AttackChangeRequest() = default;
    explicit AttackChangeRequest(std::string targetUid) : uid(std::move(targetUid)) {}

    TOVU_JSON_RECORD(AttackChangeRequest, (uid))
};

}  // namespace Tovu::Services::API::Request
