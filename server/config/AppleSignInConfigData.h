#pragma once

#include "engine/data/Json.h"

namespace Tovu::Login {

// Remote configuration "apple_sign_in": whether Apple sign-in is offered.
struct AppleSignInConfigData {
    static constexpr const char* ConfigKey = "apple_sign_in";

    bool enabled = false;

    TOVU_JSON_RECORD(AppleSignInConfigData, (enabled))
};

}  // namespace Tovu::Login
