#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"
#include "server/records/store/StoreReceipt.h"

namespace Tovu::Store {

// The body of "/store/buy": the platform store's receipt and the package it pays for.
struct BuyIAPRequest {
    StoreReceipt Receipt;
    std::string ItemId;

    BuyIAPRequest() = default;
    BuyIAPRequest(StoreReceipt receipt, std::string itemId)
        : Receipt(std::move(receipt)), ItemId(std::move(itemId)) {}

    TOVU_JSON_RECORD(BuyIAPRequest, (Receipt, "receipt"), (ItemId, "itemId"))
};

}  // namespace Tovu::Store
