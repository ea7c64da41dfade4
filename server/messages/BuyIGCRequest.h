#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"

namespace Tovu::Services::API::Request {

// The body of "/product/buy": the coin-priced package to buy.
struct BuyIGCRequest {
    std::string productId;

    BuyIGCRequest() = default;
    explicit BuyIGCRequest(std::string packageId) : productId(std::move(packageId)) {}

    TOVU_JSON_RECORD(BuyIGCRequest, (productId))
};

}  // namespace Tovu::Services::API::Request
