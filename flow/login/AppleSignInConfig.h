#pragma once

#include "server/config/AppleSignInConfigData.h"

namespace Tovu::Login {

// The remote switch for Sign in with Apple.
class AppleSignInConfig {
public:
    AppleSignInConfig() = delete;

    static constexpr const char* ConfigKey = AppleSignInConfigData::ConfigKey;

    // The remote value's `enabled`. False, with an error line, when there is no value (or it is null) and
    // when it cannot be read.
    static bool Enabled();
};

}  // namespace Tovu::Login
