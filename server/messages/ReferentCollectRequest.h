#pragma once

#include "engine/data/Json.h"

namespace Tovu::Social {

// The argument of "/referrer/referent/collect"; the operation sends no body.
struct ReferentCollectRequest {
    TOVU_JSON_RECORD(ReferentCollectRequest)
};

}  // namespace Tovu::Social
