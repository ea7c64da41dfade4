#pragma once

#include <cstdint>

#include "engine/data/Json.h"

namespace Tovu::Services::API::Response {

// The body of a 400 reply.
struct ErrorResponse {
    std::int32_t errorCode = 0;

    TOVU_JSON_RECORD(ErrorResponse, (errorCode))
};

}  // namespace Tovu::Services::API::Response
