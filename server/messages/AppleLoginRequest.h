/*
 * Extends the members of LoginRequest with fullName, a plain string that is written even when
 * empty, through the macro for derived records.
 */
#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"
#include "server/messages/LoginRequest.h"

namespace Tovu::Services::API::Request {

// The body of "/login/apple".
struct AppleLoginRequest : LoginRequest {
    std::string fullName;

    AppleLoginRequest() = default;
    explicit AppleLoginRequest(std::string name) : fullName(std::move(name)) {}

    TOVU_JSON_RECORD_DERIVED(AppleLoginRequest, LoginRequest, (fullName))
};

}  // namespace Tovu::Services::API::Request
