/*
 * Fills the gifts body inherited from its base with the friends and the gift type, and keeps the
 * path beside it.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/data/Json.h"
#include "server/messages/AbstractGiftsRequest.h"

namespace Tovu::Social {

// The body of "/gifts/collect".
struct CollectGiftsRequest : AbstractGiftsRequest {
    static constexpr const char* RequestPath = "/gifts/collect";

    CollectGiftsRequest() = default;
    CollectGiftsRequest(std::vector<std::string> friends, std::string giftType) {
        // Assigned in the body because a constructor's initializer list cannot name members
        // inherited from a base.
        userIds = std::move(friends);
        type = std::move(giftType);
    }

    TOVU_JSON_RECORD_DERIVED(CollectGiftsRequest, AbstractGiftsRequest)
};

}  // namespace Tovu::Social
