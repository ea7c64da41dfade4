#pragma once

#include <cstdint>

#include "engine/data/Json.h"
#include "server/messages/BaseRequest.h"

namespace Tovu::Slot {

// The body of "/spin": {"multiplier": n}.
struct SpinRequest : BaseRequest {
    std::int32_t multiplier = 0;  // the bet multiplier

    SpinRequest() = default;
    explicit SpinRequest(std::int32_t betMultiplier) : multiplier(betMultiplier) {}

    TOVU_JSON_RECORD_DERIVED(SpinRequest, BaseRequest, (multiplier))
};

}  // namespace Tovu::Slot
