#pragma once

#include "engine/data/Json.h"

namespace Tovu::Services::API::Request {

// The body of "/login/guest", written as {}; the base of the Apple and Facebook login bodies.
struct LoginRequest {
    TOVU_JSON_RECORD(LoginRequest)
};

}  // namespace Tovu::Services::API::Request
