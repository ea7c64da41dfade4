#pragma once

#include "engine/data/Json.h"

namespace Tovu::Notifications {

// The reply of "/user/registrationToken/link"; it carries nothing.
struct LinkRegistrationTokenResponse {
    TOVU_JSON_RECORD(LinkRegistrationTokenResponse)
};

}  // namespace Tovu::Notifications
