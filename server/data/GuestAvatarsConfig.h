#pragma once

#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace Tovu::User {

// The remote-configuration object of the guest pictures.
struct GuestAvatarsConfig {
    static constexpr const char* RemoteConfigKey = "guest_avatars";

    std::vector<std::string> guestAvatarsUrls;

    TOVU_JSON_RECORD(GuestAvatarsConfig, (guestAvatarsUrls))
};

}  // namespace Tovu::User
