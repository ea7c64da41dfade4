// "/store/buy" (real-money purchases, validated here) and "/product/buy" (bought with gold).
#include "testserver/GameApi.h"
#include "testserver/Wire.h"

namespace Tovu::TestServer {

using nlohmann::json;

namespace {

// Works in three stages: answer a repeated transaction, find what is being sold and match the
// receipt to it, then grant and record. The refusals come before the grant, so a refused purchase
// leaves the player unchanged and its transaction id unused.
json BuyStore(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    auto reader = req.Reader();
    std::string itemId = reader.String("itemId", 128);
    const json& receipt = reader.Object("receipt");
    // Gives problems inside the receipt the Receipt code: a numeric TransactionID ends as 4108,
    // while a request with no receipt at all ends as 4100.
    BodyReader receiptReader(receipt, ErrorCode::Receipt);
    std::string store = receiptReader.String("Store", 64);
    std::string transactionId = receiptReader.String("TransactionID", 128);
    if (store.empty() || transactionId.empty()) {
        throw ApiError::BadRequest(ErrorCode::Receipt, "receipt without store or transaction");
    }

    // A transaction id pays once: a repeat by the same player for the same item gets the first reply again.
    if (const std::string* owner = world.TransactionOwner(transactionId)) {
        // The first lookup covers the whole world and finds whose transaction it is; this one
        // finds what that player bought with it. Both must agree with the request.
        auto tx = me.transactions.find(transactionId);
        if (*owner != me.uid || tx == me.transactions.end() || tx->second.itemId != itemId) {
            throw ApiError::BadRequest(ErrorCode::Receipt, "transaction already used");
        }
        // Answered before the offer checks, so a repeat works even if the purchase used up the
        // offer. The reply is the stored one, with the balances of that time.
        return json::parse(tx->second.reply);
    }

    const WorldConfig& c = world.Config();
    const PackageInfo* package = nullptr;
    PersonalOffer* offerState = nullptr;
    // Ordinary packages are tried first, then offers. One priced in gold matches neither branch
    // here and ends as UnknownId.
    if (auto it = c.packages.find(itemId); it != c.packages.end() && it->second.purchaseType == "IAP") {
        package = &it->second;
    } else if (const OfferInfo* offer = c.FindOffer(itemId);
               offer != nullptr && offer->package.purchaseType == "IAP") {
        for (auto& state : me.offers) {
            if (state.id == itemId) {
                offerState = &state;
            }
        }
        // An offer needs an entry in this player's own list. An endMs of 0 means no end, and a
        // purchaseLimit of 0 means no limit, in which case purchasesLeft is ignored.
        bool expired = offerState == nullptr ||
                       (offerState->endMs != 0 && offerState->endMs <= world.Now()) ||
                       (offer->purchaseLimit > 0 && offerState->purchasesLeft <= 0);
        if (!expired) {
            package = &offer->package;
        }
    }
    if (package == nullptr) {
        throw ApiError::BadRequest(ErrorCode::UnknownId, "unknown or expired package");
    }
    // The local store's receipt carries the store product the package maps to.
    auto product = c.packagesMap.find(itemId);
    auto payload = receipt.find("Payload");
    if (product == c.packagesMap.end() || payload == receipt.end() || !payload->is_string() ||
        *payload != product->second) {
        throw ApiError::BadRequest(ErrorCode::Receipt, "receipt does not match the package");
    }

    // The order matters from here: grant and counters come first, so that the reply, which is also
    // stored for repeats, shows the state after the purchase.
    auto claimed = world.Grant(me, package->rewards, "store");
    me.purchases += 1;
    if (offerState != nullptr && offerState->purchasesLeft > 0) {
        offerState->purchasesLeft -= 1;
    }
    json reply = {{"userData", Wire::UserData(world, me)},
                  {"claimedRewards", Wire::ClaimedRewards(world, claimed)},
                  {"storeData", Wire::Store(world)},
                  {"specialOffers", Wire::SpecialOffers(world, me)}};
    // The reply is kept with the player and the owner with the world; the repeat check above needs
    // both entries.
    me.transactions[transactionId] = Transaction{itemId, reply.dump()};
    world.RecordTransaction(transactionId, me.uid);
    return reply;
}

// Sells packages marked "IGC" for gold, with no receipt or transaction id, so sending the same
// request twice buys twice.
json BuyProduct(GameRequest& req) {
    World& world = req.world;
    Player& me = req.Me();
    std::string productId = req.Reader().String("productId", 128);
    auto it = world.Config().packages.find(productId);
    if (it == world.Config().packages.end() || it->second.purchaseType != "IGC" || it->second.price.empty()) {
        throw ApiError::BadRequest(ErrorCode::UnknownId, "unknown in-game-currency product");
    }
    const PackageInfo& package = it->second;
    // The first price entry is the amount charged. A balance equal to it is enough: 5000 gold buys
    // a product costing 5000 and leaves 0.
    std::int64_t price = package.price.front().quantity;
    if (me.gold < price) {
        throw ApiError::BadRequest(ErrorCode::Gold, "not enough gold");
    }
    me.gold -= price;
    world.Grant(me, package.rewards, "store");
    return {{"rewards", Wire::RewardItems(world, package.rewards)},
            {"goldData", {{"amount", me.gold}}},
            {"packsData", Wire::Packs(world, me)}};
}

}  // namespace

// Makes the two handlers, which are local to this file, reachable under their paths.
void AddStoreEndpoints(GameRoutes& routes) {
    routes.Add("/store/buy", BuyStore);
    routes.Add("/product/buy", BuyProduct);
}

}  // namespace Tovu::TestServer
