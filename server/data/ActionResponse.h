#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/Json.h"
#include "server/data/Target.h"

namespace Tovu::Services::API::Response {

// The slot action of an "attack" or "loot" spin result. Read through the action type switch: the attack and
// loot action records (server/records/covel) for their four types, this plain record for any other type.
struct ActionResponse {
    virtual ~ActionResponse() = default;

    std::string type;  // one of ActionTypes
    std::optional<Response::Target> target;
    std::int32_t betMulti = 0;  // the bet multiplier of the spin that opened the action

    TOVU_JSON_RECORD(ActionResponse, (type), (target), (betMulti))
};

}  // namespace Tovu::Services::API::Response
