/*
 * Brings back the player block after a profile edit; it is optional, so test it before reading.
 */
#pragma once

#include <optional>

#include "engine/data/Json.h"
#include "server/messages/UserDataResponse.h"

namespace Tovu::User {

// The reply of "/user/edit".
struct EditUserProfileResponse {
    std::optional<Services::API::Response::UserDataResponse> userData;

    TOVU_JSON_RECORD(EditUserProfileResponse, (userData))
};

}  // namespace Tovu::User
