#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"

namespace Tovu::Collectibles {

// The body of "/collectibles/card/sell": the duplicate card to sell.
struct SellCardRequest {
    std::string cardId;

    SellCardRequest() = default;
    explicit SellCardRequest(std::string id) : cardId(std::move(id)) {}

    TOVU_JSON_RECORD(SellCardRequest, (cardId))
};

}  // namespace Tovu::Collectibles
