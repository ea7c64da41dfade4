/*
 * Carries the display name and the picture address together in one body. A default-built request
 * holds two empty strings.
 */
#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"

namespace Tovu::User {

// The body of "/user/edit".
struct EditUserProfileRequest {
    std::string name;
    std::string profilePictureUrl;

    EditUserProfileRequest() = default;
    EditUserProfileRequest(std::string displayName, std::string pictureUrl)
        : name(std::move(displayName)), profilePictureUrl(std::move(pictureUrl)) {}

    TOVU_JSON_RECORD(EditUserProfileRequest, (name), (profilePictureUrl))
};

}  // namespace Tovu::User
