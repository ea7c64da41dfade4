#pragma once

#include <string>

#include "engine/data/Json.h"

namespace Tovu::Store {

// The part of a platform store receipt that is sent back to the server with a purchase.
struct StoreReceipt {
    std::string Store;  // the store's name
    std::string TransactionID;
    Engine::JsonValue Payload;  // the store's own receipt data, passed through untouched

    TOVU_JSON_RECORD(StoreReceipt, (Store, "Store"), (TransactionID, "TransactionID"), (Payload, "Payload"))
};

}  // namespace Tovu::Store
