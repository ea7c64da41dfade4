// "/store/buy" and "/product/buy".
#include "testserver/ServerTestSupport.h"

namespace Tovu::TestServer::Testing {
namespace {

// Adds helpers that build a complete receipt and send it, so a test only spells out a receipt by
// hand when a field is to be missing or of the wrong type.
class StoreTest : public ServerTest {
protected:
    json Receipt(const std::string& transaction, const std::string& payload) {
        return {{"Store", "LocalStore"}, {"TransactionID", transaction}, {"Payload", payload}};
    }
    Reply Buy(const Session& s, const std::string& item, const json& receipt) {
        return Post("/store/buy", {{"itemId", item}, {"receipt", receipt}}, s.idToken);
    }
};

// Checks that a transaction id is bound to both the player and the item of its first use.
TEST_F(StoreTest, APurchaseGrantsItsPackageOncePerTransaction) {
    Session s = Guest();
    ASSERT_TRUE(s.login["packagesMap"].contains("gold_small"));
    auto first = Buy(s, "gold_small", Receipt("tx-1", "com.tovu.gold.small"));
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.body["claimedRewards"][0]["source"], "store");
    EXPECT_EQ(first.body["claimedRewards"][0]["reward"]["quantity"], 50000);
    // The starting 10000 gold plus the package's 50000.
    EXPECT_EQ(first.body["userData"]["currencies"]["gold"]["balance"], 60000);
    EXPECT_EQ(first.body["userData"]["purchasesCountLifetime"], 1);
    EXPECT_TRUE(first.body["storeData"]["sections"].is_array());
    EXPECT_TRUE(first.body["specialOffers"].is_array());

    auto repeat = Buy(s, "gold_small", Receipt("tx-1", "com.tovu.gold.small"));
    ASSERT_EQ(repeat.status, 200);
    // The whole reply is compared because a repeat returns the stored one; the balance check after
    // it shows that nothing was granted a second time.
    EXPECT_EQ(repeat.body, first.body);
    EXPECT_EQ(PlayerState(s.uid)["gold"], 60000);

    Session other = Guest();
    auto stolen = Buy(other, "gold_small", Receipt("tx-2", "com.tovu.gold.small"));
    ASSERT_EQ(stolen.status, 200);
    // The receipt is right for gold_medium, so the refusal comes from tx-2 having paid for
    // gold_small. The third player then fails with the right item, because the id belongs to
    // someone else.
    EXPECT_EQ(Buy(other, "gold_medium", Receipt("tx-2", "com.tovu.gold.medium")).ErrorCode(), 4108);
    Session third = Guest();
    EXPECT_EQ(Buy(third, "gold_small", Receipt("tx-2", "com.tovu.gold.small")).ErrorCode(), 4108);
}

// Goes through the refusals one by one, each with its own transaction id so that none is taken for
// a repeat, and ends by checking that the starting gold is untouched.
TEST_F(StoreTest, UnknownPackagesAndBadReceiptsAreRefused) {
    Session s = Guest();
    EXPECT_EQ(Buy(s, "gold_huge", Receipt("tx-a", "com.tovu.gold.small")).ErrorCode(), 4107);
    EXPECT_EQ(Buy(s, "pack_small", Receipt("tx-b", "x")).ErrorCode(), 4107);  // a gold-priced product
    // A real package with another product's payload: the item is found, so the code is 4108 and
    // not 4107.
    EXPECT_EQ(Buy(s, "gold_small", Receipt("tx-c", "com.tovu.gold.large")).ErrorCode(), 4108);
    EXPECT_EQ(Buy(s, "gold_small", {{"Store", "LocalStore"}, {"TransactionID", "tx-d"}}).ErrorCode(), 4108);
    EXPECT_EQ(Buy(s, "gold_small",
                  {{"Store", "LocalStore"}, {"TransactionID", 5}, {"Payload", "com.tovu.gold.small"}})
                  .ErrorCode(),
              4108);
    EXPECT_EQ(Buy(s, "gold_small", Receipt("", "com.tovu.gold.small")).ErrorCode(), 4108);
    // With no receipt object the request body itself is at fault, hence the general 4100.
    EXPECT_EQ(Post("/store/buy", {{"itemId", "gold_small"}}, s.idToken).ErrorCode(), 4100);
    EXPECT_EQ(PlayerState(s.uid)["gold"], 10000);
}

// Covers two ways an offer closes: its purchases run out, or its end time passes.
TEST_F(StoreTest, AnOfferSellsOnlyUpToItsLimitAndUntilItsEnd) {
    Session s = Guest();
    auto entry = Buy(s, "offer_entry", Receipt("tx-e1", "com.tovu.offer.entry"));
    ASSERT_EQ(entry.status, 200) << entry.text;
    for (const auto& offer : entry.body["specialOffers"]) {
        EXPECT_NE(offer["id"], "offer_entry");  // its one purchase is used
    }
    // A new transaction id, so this is a second purchase and not a repeat; with none left the
    // offer counts as unknown.
    EXPECT_EQ(Buy(s, "offer_entry", Receipt("tx-e2", "com.tovu.offer.entry")).ErrorCode(), 4107);
    // Eight days take the clock past the end of offer_coins, which has not been bought, so only
    // time can be the reason for the refusal.
    Advance(8 * 86400);
    Reauthenticate(s);
    EXPECT_EQ(Buy(s, "offer_coins", Receipt("tx-e3", "com.tovu.offer.coins")).ErrorCode(), 4107);  // ended
}

TEST_F(StoreTest, GoldBuysCardPacks) {
    Session s = Guest();
    auto reply = Post("/product/buy", {{"productId", "pack_small"}}, s.idToken);
    ASSERT_EQ(reply.status, 200) << reply.text;
    // The pack costs 5000 of the starting 10000.
    EXPECT_EQ(reply.body["goldData"]["amount"], 5000);
    EXPECT_EQ(reply.body["packsData"]["small"]["amount"], 1);
    EXPECT_EQ(reply.body["rewards"][0]["type"], "cardPack");
    // A real-money package cannot be bought with gold, so it is unknown on this path, while
    // pack_large is found but costs more than the 5000 left.
    EXPECT_EQ(Post("/product/buy", {{"productId", "gold_small"}}, s.idToken).ErrorCode(), 4107);
    EXPECT_EQ(Post("/product/buy", {{"productId", "pack_large"}}, s.idToken).ErrorCode(), 4102);
    // Neither refusal took any gold.
    EXPECT_EQ(PlayerState(s.uid)["gold"], 5000);
}

}  // namespace
}  // namespace Tovu::TestServer::Testing
