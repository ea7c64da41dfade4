#pragma once

#include <optional>

#include "engine/data/Json.h"
#include "server/records/social/UserGiftsData.h"

namespace Tovu::Social {

// The reply of "/gifts/send".
struct SendGiftsResponse {
    std::optional<UserGiftsData> userGiftsData;

    TOVU_JSON_RECORD(SendGiftsResponse, (userGiftsData))
};

}  // namespace Tovu::Social
