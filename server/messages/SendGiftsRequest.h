/*
 * Builds the body that sends one type of gift to a list of users, using the members it inherits.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/data/Json.h"
#include "server/messages/AbstractGiftsRequest.h"

namespace Tovu::Social {

// The body of "/gifts/send".
struct SendGiftsRequest : AbstractGiftsRequest {
    static constexpr const char* RequestPath = "/gifts/send";

    SendGiftsRequest() = default;
    SendGiftsRequest(std::vector<std::string> friends, std::string giftType) {
        // Inherited members cannot stand in the initializer list, so they are assigned here.
        userIds = std::move(friends);
        type = std::move(giftType);
    }

    TOVU_JSON_RECORD_DERIVED(SendGiftsRequest, AbstractGiftsRequest)
};

}  // namespace Tovu::Social
