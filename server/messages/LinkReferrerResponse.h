#pragma once

#include "engine/data/Json.h"

namespace Tovu::Services::API::Response {

// The reply of "/referrer/link"; it carries nothing.
struct LinkReferrerResponse {
    TOVU_JSON_RECORD(LinkReferrerResponse)
};

}  // namespace Tovu::Services::API::Response
