#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"

namespace Tovu::Notifications {

// The body of "/user/registrationToken/link": the push-messaging registration token.
struct LinkRegistrationTokenRequest {
    std::string registrationToken;

    LinkRegistrationTokenRequest() = default;
    explicit LinkRegistrationTokenRequest(std::string token) : registrationToken(std::move(token)) {}

    TOVU_JSON_RECORD(LinkRegistrationTokenRequest, (registrationToken))
};

}  // namespace Tovu::Notifications
