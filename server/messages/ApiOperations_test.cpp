/*
 * Pins the operation table from several sides: the exact JSON each typed operation sends, the
 * literal paths, flags and event names, the log lines, and the agreement between the typed
 * constants, ForEachApiOperation and the kApiOperations array. Expected values are written out by
 * hand instead of being derived from the table, so an accidental edit there shows up as a
 * mismatch. Adding an operation means extending the table, the array, the visitor and the count,
 * and then the body and row lists here. Most loops name the current operation in a trace, so a
 * failure tells which entry is wrong.
 */
#include "server/messages/ApiOperations.h"

#include "server/messages/ApiOperationRecords.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include "server/messages/MessagesTestSupport.h"

namespace Tovu::Services::API {
namespace {

using namespace Operations;

// Each operation's body for a typical argument, exactly as the server expects it.
TEST(ApiOperationsTest, EveryOperationSendsItsExactBody) {
    // The payload is JSON that itself holds JSON as a string. It checks that the inner quotes stay
    // escaped exactly once and that the payload is written as an object, without the spaces of
    // this input.
    Store::StoreReceipt receipt;
    receipt.Store = "GooglePlay";
    receipt.TransactionID = "GPA.1";
    receipt.Payload = Engine::ParseJsonText(R"({"json": "{\"orderId\":\"GPA.1\"}", "signature": "c2ln"})");

    // The bodies come from the typed constants, so each argument must match its operation's
    // request type to compile. They are keyed by operation name to be matched with the table
    // below.
    const std::map<std::string, std::optional<std::string>> bodies = {
        {"LoginFacebookUser", LoginFacebookUser.Body(FacebookLoginRequest("EAAB-token"))},
        {"LoginGuestUser", LoginGuestUser.Body(LoginRequest{})},
        {"LoginAppleUser", LoginAppleUser.Body(AppleLoginRequest("Ana Lima"))},
        {"LinkWithFacebook", LinkWithFacebook.Body(FacebookLoginRequest("EAAB-token"))},
        {"Spin", Spin.Body(Slot::SpinRequest(3))},
        {"Build", Build.Body(Covel::BuildRequest("house"))},
        {"Buy", Buy.Body(Store::BuyIAPRequest(receipt, "gold_s"))},
        {"AttackChange", AttackChange.Body(AttackChangeRequest("bot3"))},
        {"Attack", Attack.Body(ActionRequest("gate"))},
        {"Loot", Loot.Body(NoRequest{})},
        {"GetPlayer", GetPlayer.Body(NoRequest{})},
        {"RefreshPlayer", RefreshPlayer.Body(NoRequest{})},
        {"CollectGifts", CollectGifts.Body(Social::CollectGiftsRequest({"bot1", "bot2"}, "gold"))},
        {"BuyIGCProduct", BuyIGCProduct.Body(BuyIGCRequest("pack_m"))},
        {"PackUnpack", PackUnpack.Body(Collectibles::PackUnpackRequest("small"))},
        {"SellCard", SellCard.Body(Collectibles::SellCardRequest("set1_card2"))},
        {"CollectDailyGifts", CollectDailyGifts.Body(Social::CollectDailyGiftsRequest{})},
        {"CollectReferentReward", CollectReferentReward.Body(Social::ReferentCollectRequest{})},
        {"SendGifts", SendGifts.Body(Social::SendGiftsRequest({"bot1"}, "spins"))},
        {"CollectMapBonus", CollectMapBonus.Body(NoRequest{})},
        {"ClaimRewards", ClaimRewards.Body(Rewards::ClaimRewardsRequest("ct-1"))},
        {"LinkReferrer", LinkReferrer.Body(ReferrerLinkRequest("inv-1"))},
        {"LinkRegistrationToken",
         LinkRegistrationToken.Body(Notifications::LinkRegistrationTokenRequest("fcm-1"))},
        {"EditUserProfile",
         EditUserProfile.Body(User::EditUserProfileRequest("Ana", "https://img.example/a/1.png"))},
        {"UpdateNotificationSettings",
         UpdateNotificationSettings.Body(Notifications::UpdateNotificationSettingsRequest("action", true))},
        {"ClaimCampaignBonus", ClaimCampaignBonus.Body(CampaignBonusRequest("spring"))},
    };
    // The strings are compared character by character, so key order and spacing matter as well as
    // content. "{}" and nullopt are different results: LoginGuestUser sends an empty object, while
    // Loot sends no content at all.
    const std::map<std::string, std::optional<std::string>> expected = {
        {"LoginFacebookUser", R"({"accessToken":"EAAB-token"})"},
        {"LoginGuestUser", "{}"},
        {"LoginAppleUser", R"({"fullName":"Ana Lima"})"},
        {"LinkWithFacebook", R"({"accessToken":"EAAB-token"})"},
        {"Spin", R"({"multiplier":3})"},
        {"Build", R"({"type":"house"})"},
        {"Buy", R"({"receipt":{"Store":"GooglePlay","TransactionID":"GPA.1",)"
                R"("Payload":{"json":"{\"orderId\":\"GPA.1\"}","signature":"c2ln"}},"itemId":"gold_s"})"},
        {"AttackChange", R"({"uid":"bot3"})"},
        {"Attack", R"({"type":"gate"})"},
        {"Loot", std::nullopt},
        {"GetPlayer", std::nullopt},
        {"RefreshPlayer", std::nullopt},
        {"CollectGifts", R"({"userIds":["bot1","bot2"],"type":"gold"})"},
        {"BuyIGCProduct", R"({"productId":"pack_m"})"},
        {"PackUnpack", R"({"packType":"small"})"},
        {"SellCard", R"({"cardId":"set1_card2"})"},
        {"CollectDailyGifts", "{}"},
        {"CollectReferentReward", std::nullopt},  // takes an argument but sends no content
        {"SendGifts", R"({"userIds":["bot1"],"type":"spins"})"},
        {"CollectMapBonus", std::nullopt},
        {"ClaimRewards", R"({"claimToken":"ct-1"})"},
        {"LinkReferrer", R"({"referrerInviteToken":"inv-1"})"},
        {"LinkRegistrationToken", R"({"registrationToken":"fcm-1"})"},
        {"EditUserProfile", R"({"name":"Ana","profilePictureUrl":"https://img.example/a/1.png"})"},
        {"UpdateNotificationSettings", R"({"notificationType":"action","isOn":true})"},
        {"ClaimCampaignBonus", R"({"campaign":"spring"})"},
    };
    // A repeated name in the list above would be dropped by the map and make this count fall
    // short. Together with the lookup in the loop, it shows that the list covers the table with
    // nothing left over.
    EXPECT_EQ(bodies.size(), kApiOperationCount);
    for (const auto& op : kApiOperations) {
        const std::string name(op.name);
        SCOPED_TRACE(name);
        // Stops the test here if a name is missing, because at() below would throw.
        ASSERT_EQ(bodies.count(name), 1u);
        EXPECT_EQ(bodies.at(name), expected.at(name));
        // Ties the run-time flag to the real result. CollectReferentReward is the case that
        // depends on the flag: its request is not NoRequest, so Body gets past the compile-time
        // branch and returns nothing because hasBody is false.
        EXPECT_EQ(bodies.at(name).has_value(), op.hasBody);
    }
}

// The gift requests carry their path as a constant of their own, a second copy of what the table
// holds. The two must agree, or code using the constant would name a different address from the
// operation.
TEST(ApiOperationsTest, TheGiftRequestsKeepTheirPathsOutOfTheBody) {
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare pointers.
    EXPECT_STREQ(Social::SendGiftsRequest::RequestPath, "/gifts/send");
    EXPECT_STREQ(Social::CollectGiftsRequest::RequestPath, "/gifts/collect");
    EXPECT_EQ(std::string(Social::SendGiftsRequest::RequestPath), SendGifts.info.path);
    EXPECT_EQ(std::string(Social::CollectGiftsRequest::RequestPath), CollectGifts.info.path);
}

TEST(ApiOperationsTest, TheTableHoldsTheTwentySixOperationsWithTheirPaths) {
    struct Row {
        const char* name;
        const char* path;
        bool hasBody;
        const char* eventName;
    };
    // Rows are matched to the table by position, so their order must be the declaration order of
    // the operations.
    const Row rows[] = {
        {"LoginFacebookUser", "/login/facebook", true, "LoginResponseEvent"},
        {"LoginGuestUser", "/login/guest", true, "LoginResponseEvent"},
        {"LoginAppleUser", "/login/apple", true, "LoginResponseEvent"},
        {"LinkWithFacebook", "/login/link/facebook", true, "LinkWithFacebookResponseEvent"},
        {"Spin", "/spin", true, "SpinResponseEvent"},
        {"Build", "/build", true, "BuildResponseEvent"},
        {"Buy", "/store/buy", true, "OnBuyResponseEvent"},
        {"AttackChange", "/attack/change", true, "AttackChangeResponseEvent"},
        {"Attack", "/attack", true, "AttackResponseEvent"},
        {"Loot", "/loot", false, "LootResponseEvent"},
        {"GetPlayer", "/user/Refresh", false, "GetPlayerResponseEvent"},
        {"RefreshPlayer", "/user/refresh", false, "RefreshPlayerResponseEvent"},
        {"CollectGifts", "/gifts/collect", true, "CollectGiftsResponseEvent"},
        {"BuyIGCProduct", "/product/buy", true, "BuyCardPackResponseEvent"},
        {"PackUnpack", "/collectibles/pack/unpack", true, "PackUnpackResponseEvent"},
        {"SellCard", "/collectibles/card/sell", true, "SellCardResponseEvent"},
        {"CollectDailyGifts", "/dailyGifts/collect", true, "CollectDailyGiftsResponseEvent"},
        {"CollectReferentReward", "/referrer/referent/collect", false, "ReferentCollectResponseEvent"},
        {"SendGifts", "/gifts/send", true, "SendGiftsResponseEvent"},
        {"CollectMapBonus", "/claim/dailyIncome", false, "MapCollectResponseEvent"},
        {"ClaimRewards", "/rewards/claim", true, "ClaimRewardsResponseEvent"},
        {"LinkReferrer", "/referrer/link", true, "OnLinkReferrerEvent"},
        {"LinkRegistrationToken", "/user/registrationToken/link", true, "OnLinkRegistrationTokenEvent"},
        {"EditUserProfile", "/user/edit", true, "EditUserProfileResponseEvent"},
        {"UpdateNotificationSettings", "/settings/notifications/update", true,
         "NotificationsSettingsUpdateEvent"},
        {"ClaimCampaignBonus", "/campaign/claim", true, "CampaignBonusClaimEvent"},
    };
    // Must stop the test on a mismatch, since the loop below indexes rows by the table's size and
    // would read past a shorter list.
    ASSERT_EQ(std::size(rows), kApiOperations.size());
    // Sets keep one copy of each value, so their sizes after the loop count the distinct paths and
    // events.
    std::set<std::string_view> paths;
    std::set<std::string_view> events;
    for (std::size_t i = 0; i < kApiOperations.size(); ++i) {
        const auto& op = kApiOperations[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(op.name, rows[i].name);
        EXPECT_EQ(op.path, rows[i].path);
        EXPECT_EQ(op.hasBody, rows[i].hasBody);
        EXPECT_EQ(op.eventName, rows[i].eventName);
        // The type names are plain strings kept beside the template arguments; this only requires
        // that they are filled in.
        EXPECT_FALSE(op.requestType.empty());
        EXPECT_FALSE(op.replyType.empty());
        paths.insert(op.path);
        events.insert(op.eventName);
    }
    // As many paths as operations, so no two share one. A comparison that ignored case would find
    // 25.
    EXPECT_EQ(paths.size(), 26u);   // "/user/Refresh" and "/user/refresh" are two paths
    EXPECT_EQ(events.size(), 24u);  // the three sign-ins share one event
    // The two player operations differ in path and event but name the same reply record.
    EXPECT_EQ(GetPlayer.info.replyType, RefreshPlayer.info.replyType);
}

TEST(ApiOperationsTest, SevenOperationsWriteALineBeforeSending) {
    // The lines are the exact text, prefix included, keyed by operation name.
    const std::map<std::string_view, std::string_view> lines = {
        {"LoginFacebookUser", "APIService: LoginFacebookUser"},
        {"LoginGuestUser", "APIService: LoginGuestUser"},
        {"LoginAppleUser", "APIService: LoginAppleUser"},
        {"Build", "APIService: Build"},
        {"Buy", "APIService: Buy"},
        {"GetPlayer", "APIService: GetPlayer"},
        {"RefreshPlayer", "APIService: RefreshPlayer"},
    };
    for (const auto& op : kApiOperations) {
        SCOPED_TRACE(op.name);
        const auto it = lines.find(op.name);
        // An operation missing from the map must have an empty line, so the other 19 are checked
        // as well and a log line added to one of them fails here.
        EXPECT_EQ(op.logLine, it == lines.end() ? std::string_view() : it->second);
    }
}

TEST(ApiOperationsTest, TheTypedOperationsAndTheTableAgree) {
    // Counts the visited operations and serves as the index of the array entry each should equal,
    // so a swapped pair in either list fails.
    std::size_t i = 0;
    // The lambda is generic because each operation may be a different ApiOperation type, which
    // rules out an ordinary loop over them.
    ForEachApiOperation([&](const auto& op) {
        // A failed ASSERT returns from the lambda, not from the test, so the visitor goes on with
        // the next operation; the check still keeps the array reads below within bounds.
        ASSERT_LT(i, kApiOperations.size());
        EXPECT_EQ(op.info.name, kApiOperations[i].name);
        EXPECT_EQ(op.info.path, kApiOperations[i].path);
        using Request = typename std::remove_cvref_t<decltype(op)>::Request;
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments. The check holds in both directions: "NoRequest" appears as the name
        // exactly when the type is NoRequest.
        EXPECT_EQ((std::is_same_v<Request, NoRequest>), op.info.requestType == "NoRequest");
        ++i;
    });
    // The bound inside the lambda catches too many visits; this catches too few, such as an
    // operation left out at the end of ForEachApiOperation.
    EXPECT_EQ(i, kApiOperationCount);
}

}  // namespace
}  // namespace Tovu::Services::API
