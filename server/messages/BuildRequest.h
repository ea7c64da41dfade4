#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"
#include "server/messages/BaseRequest.h"

namespace Tovu::Covel {

// The body of "/build": the building to build or upgrade.
struct BuildRequest : Slot::BaseRequest {
    std::string type;

    BuildRequest() = default;
    explicit BuildRequest(std::string buildingType) : type(std::move(buildingType)) {}

    TOVU_JSON_RECORD_DERIVED(BuildRequest, Slot::BaseRequest, (type, "type"))
};

}  // namespace Tovu::Covel
