#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"
#include "server/records/store/PurchaseType.h"
#include "server/records/store/StorePrice.h"

namespace Tovu::Store {

// One purchasable package of the store catalogue; the base of a special offer.
struct PackageData {
    std::string id;  // the server's package id, the key of the package map
    Rewards::RewardItemList rewards;
    std::string purchaseType;                      // "IAP" or "IGC"; see GetPurchaseType()
    std::optional<std::vector<StorePrice>> price;  // used by coin-priced packages

    TOVU_JSON_RECORD(PackageData, (id), (rewards), (purchaseType), (price))

    // The payment kind; none for a text this client does not know.
    std::optional<Store::PurchaseType> GetPurchaseType() const {
        return PurchaseTypeExtenstion::FromString(purchaseType);
    }
    // The first price's quantity as decimal text; none without prices.
    std::optional<std::string> GetDefaultPriceString() const {
        if (!price || price->empty()) {
            return std::nullopt;
        }
        return std::to_string(price->front().quantity);
    }
};

}  // namespace Tovu::Store
