#pragma once

#include <cstdint>
#include <string>

#include "engine/data/Json.h"

namespace Tovu::User {

// Account facts of the signed-in player, filled from the player block and kept in memory only.
struct UserState {
    std::string uid;
    std::string email;
    std::string firsName;  // filled from the player block's "firstName"
    std::string lastName;
    std::string profileImageUrl;
    std::string inviteToken;
    std::int32_t sessionsCountLifetime = 0;
    std::int32_t purchasesCountLifetime = 0;
    std::int64_t createDate = 0;  // sign-up time, milliseconds since 1970-01-01 UTC

    TOVU_JSON_RECORD(UserState, (uid), (email), (firsName), (lastName), (profileImageUrl), (inviteToken),
                     (sessionsCountLifetime), (purchasesCountLifetime), (createDate))
};

}  // namespace Tovu::User
