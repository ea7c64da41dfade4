#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"
#include "server/messages/BaseRequest.h"

namespace Tovu::Services::API::Request {

// The body of "/attack": the building of the target to attack.
struct ActionRequest : Slot::BaseRequest {
    std::string type;

    ActionRequest() = default;
    explicit ActionRequest(std::string buildingType) : type(std::move(buildingType)) {}

    TOVU_JSON_RECORD_DERIVED(ActionRequest, Slot::BaseRequest, (type))
};

}  // namespace Tovu::Services::API::Request
