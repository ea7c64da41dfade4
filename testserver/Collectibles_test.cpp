// "/collectibles/pack/unpack", "/collectibles/card/sell" and the album's claims.
#include "testserver/ServerTestSupport.h"

namespace Tovu::TestServer::Testing {
namespace {

class CollectiblesTest : public ServerTest {
protected:
    // Returns -1 when the album does not list the card, so a check for at least 1 fails for an
    // unlisted card just as for one with amount 0.
    int Amount(const json& album, const std::string& cardId) {
        for (const auto& set : album["sets"]) {
            for (const auto& card : set["cards"]) {
                if (card["id"] == cardId) {
                    return card["amount"];
                }
            }
        }
        return -1;
    }
};

TEST_F(CollectiblesTest, UnpackingAPackGivesItsCardsAndUsesThePack) {
    Session s = Guest();
    // A pack type the player holds none of and an unknown type are refused with the same code, so
    // the next two lines expect the same result.
    EXPECT_EQ(Post("/collectibles/pack/unpack", {{"packType", "medium"}}, s.idToken).ErrorCode(), 4107);
    EXPECT_EQ(Post("/collectibles/pack/unpack", {{"packType", "giant"}}, s.idToken).ErrorCode(), 4107);
    // The gold must arrive before the purchase, which in turn supplies the pack to open.
    Debug(s, {{"functionName", "GetGold"}, {"goldAmount", 20000}});
    ASSERT_EQ(Post("/product/buy", {{"productId", "pack_medium"}}, s.idToken).status, 200);
    auto reply = Post("/collectibles/pack/unpack", {{"packType", "medium"}}, s.idToken);
    ASSERT_EQ(reply.status, 200) << reply.text;
    EXPECT_EQ(reply.body["packsData"]["medium"]["amount"], 0);
    int cards = 0;
    // A token comes only by chance, so the loop accepts one without demanding it and counts the
    // cards apart from it.
    for (const auto& reward : reply.body["rewards"]) {
        if (reward["type"] == "card") {
            ++cards;
            // The album in the reply is made after the cards are applied, so each card drawn must
            // already count there.
            EXPECT_GE(Amount(reply.body["albumData"], reward["id"]), 1);
            EXPECT_GE(reward["rarity"].get<int>(), 1);
        } else {
            EXPECT_EQ(reward["type"], "token");
            // Likewise the token's slot must already be filled in the same reply.
            EXPECT_EQ(reply.body["tokensData"]["completedIndices"][reward["tokenIndex"].get<int>()], true);
        }
    }
    EXPECT_EQ(cards, 4);
    EXPECT_EQ(reply.body["albumData"]["sets"].size(), 5u);
    EXPECT_EQ(reply.body["albumData"]["sets"][0]["cards"].size(), 9u);
    EXPECT_EQ(reply.body["tokensData"]["sequence"].size(), 4u);
}

TEST_F(CollectiblesTest, OnlyDuplicatesSellAndTheyPayTheRaritySpins) {
    Session s = Guest();
    EXPECT_EQ(Post("/collectibles/card/sell", {{"cardId", "set1_card1"}}, s.idToken).ErrorCode(), 4107);
    // Completing the set by debug call leaves one copy of the card, which moves the next sale from
    // not held to held once; both are refused.
    Debug(s, {{"functionName", "CompleteCardSet"}, {"setNumber", 1}});
    EXPECT_EQ(Post("/collectibles/card/sell", {{"cardId", "set1_card1"}}, s.idToken).ErrorCode(),
              4107);  // only one
    EXPECT_EQ(Post("/collectibles/card/sell", {{"cardId", "no_card"}}, s.idToken).ErrorCode(), 4107);
    // Large packs bring duplicates soon enough.
    Test("/_test/seed", {{"seed", 1}});
    for (int i = 0; i < 10; ++i) {
        // Gold is added in every round so that no purchase fails for lack of it.
        Debug(s, {{"functionName", "GetGold"}, {"goldAmount", 1000000}});
        ASSERT_EQ(Post("/product/buy", {{"productId", "pack_large"}}, s.idToken).status, 200);
        ASSERT_EQ(Post("/collectibles/pack/unpack", {{"packType", "large"}}, s.idToken).status, 200);
    }
    json player = PlayerState(s.uid);
    std::string duplicate;
    for (const auto& [id, amount] : player["cards"].items()) {
        // The endpoint sells only from two copies up, so a count of 1 will not do. rfind with
        // position 0 tests the prefix, which limits the search to cards of the first set.
        if (amount.get<int>() >= 2 && id.rfind("set1_", 0) == 0) {
            duplicate = id;
            break;
        }
    }
    ASSERT_FALSE(duplicate.empty());
    // Both counts are read before the sale, so the checks below compare changes and hold whatever
    // the packs gave.
    int before = player["cards"][duplicate];
    int spins = player["spins"];
    auto sell = Post("/collectibles/card/sell", {{"cardId", duplicate}}, s.idToken);
    ASSERT_EQ(sell.status, 200) << sell.text;
    EXPECT_EQ(Amount(sell.body["albumData"], duplicate), before - 1);
    std::int64_t paid = sell.body["rewards"][0]["quantity"];
    EXPECT_EQ(sell.body["rewards"][0]["type"], "spins");
    // The spins in the reply must equal the earlier balance plus the quantity listed as paid,
    // which ties the reward list to the real balance.
    EXPECT_EQ(sell.body["spinData"]["amount"], spins + paid);
    for (const char* member : {"maxAmount", "nextFillAmount", "fillInterval"}) {
        EXPECT_TRUE(sell.body["spinData"].contains(member)) << member;
    }
}

TEST_F(CollectiblesTest, ACompletedSetWaitsForItsClaimWhichPaysOnce) {
    Session s = Guest();
    // The debug call counts sets from 1, so set 2 is index 1 in the album below.
    Debug(s, {{"functionName", "CompleteCardSet"}, {"setNumber", 2}});
    // Logging in again with the session's token reads back the same player, including the claim
    // opened by the debug call.
    json refresh = Post("/login/guest", json::object(), s.idToken).body;
    std::string token;
    for (const auto& c : refresh["claimableRewards"]) {
        if (c["source"] == "albumSetComplete") {
            token = c["claimToken"];
        }
    }
    ASSERT_FALSE(token.empty());
    // The set in the album and the list of claimable rewards must carry the same token, so a
    // client can claim from either place.
    EXPECT_EQ(refresh["albumData"]["sets"][1]["claimToken"], token);
    auto claim = Post("/rewards/claim", {{"claimToken", token}}, s.idToken);
    ASSERT_EQ(claim.status, 200) << claim.text;
    EXPECT_EQ(claim.body["claimedRewards"][0]["source"], "albumSetComplete");
    EXPECT_EQ(claim.body["userData"]["currencies"]["gold"]["balance"], 10000 + 100000);
    // A used token is refused with 4105, so the set's reward cannot be collected twice.
    EXPECT_EQ(Post("/rewards/claim", {{"claimToken", token}}, s.idToken).ErrorCode(), 4105);
    // Once claimed, the set leaves the member out altogether rather than sending an empty token.
    EXPECT_FALSE(
        Post("/login/guest", json::object(), s.idToken).body["albumData"]["sets"][1].contains("claimToken"));
}

TEST_F(CollectiblesTest, ACompletedWordIsClaimedAndANewWordStarts) {
    Session s = Guest();
    Debug(s, {{"functionName", "FinishTokenSequence"}});
    json login = Post("/login/guest", json::object(), s.idToken).body;
    EXPECT_EQ(login["tokensData"]["completedIndices"], json::array({true, true, true, true}));
    std::string token;
    // The list may hold claims from other sources, so the token is picked by its source and not by
    // position.
    for (const auto& c : login["claimableRewards"]) {
        if (c["source"] == "tokensSequenceComplete") {
            token = c["claimToken"];
        }
    }
    ASSERT_FALSE(token.empty());
    auto claim = Post("/rewards/claim", {{"claimToken", token}}, s.idToken);
    ASSERT_EQ(claim.status, 200);
    // The claim itself empties all four slots, and its reply already shows the new word.
    EXPECT_EQ(claim.body["tokensData"]["completedIndices"], json::array({false, false, false, false}));
}

}  // namespace
}  // namespace Tovu::TestServer::Testing
