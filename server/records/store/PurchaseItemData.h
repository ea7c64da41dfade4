#pragma once

#include <string>

#include "server/data/RewardItem.h"
#include "server/records/store/DecimalAmount.h"
#include "server/records/store/PurchaseType.h"

namespace Tovu::Store {

// What a purchase is shown and reported with. The billing manager fills the store's fields (price, currency,
// product ids); the screen that starts the purchase fills where it started, the rewards and the offer's
// name. Made on the client, never sent or received, so it has no JSON mapping.
struct PurchaseItemData {
    Store::PurchaseType purchaseType = Store::PurchaseType::IAP;
    DecimalAmount localizedPrice;      // in the store's currency
    std::string offerName;             // the special offer's name; empty for a plain package
    std::string localizedPriceString;  // the store's price text, as shown
    std::string isoCurrencyCode;       // "USD"
    std::string storeProductId;        // the platform store's product id
    std::string packageId;             // the game server's package id
    std::string source;                // where the purchase was started ("store", an offer popup)
    // What the package grants; card packs are Collectibles::PackRewardItem with their pack type.
    Rewards::RewardItemList rewards;
};

}  // namespace Tovu::Store
