/*
 * Checks the successful side of the API client: what goes out for a call, and which event and
 * promise outcome its reply produces. One test inspects a single spin in full detail, down to the
 * order of the headers. The other walks a list of calls side by side with kApiOperations and holds
 * each call against its table entry. Both rely on FakeApi settling tokens and replies at once, so
 * a request can be inspected as soon as the call returns and its outcome as soon as Reply returns.
 */
#include "server/api/ApiService.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/base/Exception.h"
#include "engine/net/HttpRequestException.h"
#include "server/api/ApiServiceTest.h"
#include "server/api/ApiTestSupport.h"
#include "server/messages/ApiOperationRecords.h"
#include "server/messages/PlayableRepliesTestSupport.h"

namespace Tovu::Services::API {
namespace {

using Testing::FakeApi;
using Testing::kSpinReply;

TEST(ApiServiceTest, SpinPostsTheStandardRequestAndRaisesItsEventBeforeResolving) {
    FakeApi f;
    std::vector<std::string> order;
    // The listener follows the pointers without null checks because kSpinReply fills every level
    // down to the gold balance of 130.
    f.api->SpinResponseEvent.Add([&](const Slot::Response::SpinResponseData& r) {
        order.push_back("event gold=" + std::to_string(r.userData->currencies->gold->balance));
    });
    Slot::SpinRequest request;
    request.multiplier = 3;
    auto promise = f.api->Spin(request);
    // Attached before the reply, so that both entries of the order list are written during the
    // same Reply call and their sequence means something.
    promise.Then([&](const Slot::Response::SpinResponseData&) { order.push_back("resolved"); });

    // The request is already out although nothing has been polled, since the fake token is
    // resolved immediately. Asserting the count first keeps the next line from reading a request
    // that does not exist.
    ASSERT_EQ(f.transport->requests().size(), 1u);
    const auto& sent = f.transport->lastRequest();
    EXPECT_EQ(sent.method, Engine::HttpMethod::Post);
    EXPECT_EQ(sent.url, "http://api.test/spin");
    EXPECT_EQ(sent.body, R"({"multiplier":3})");
    // The 7 comes from FakeApi's settings, not from the default of 10, so it proves that the
    // configured timeout is passed on.
    EXPECT_DOUBLE_EQ(sent.timeoutSeconds, 7);
    // Comparing whole vectors makes order and number count: an extra, missing or moved header
    // fails.
    const std::vector<Engine::HttpHeader> expected{{"Content-Type", "application/json"},
                                                   {"Authorization", "Bearer " + f.auth->token},
                                                   {"platform", "google"},
                                                   {"version", "1.4.2"}};
    EXPECT_EQ(sent.headers, expected);
    EXPECT_TRUE(promise.IsPending());

    f.Reply("/spin", 200, kSpinReply);
    ASSERT_TRUE(promise.IsResolved());
    EXPECT_EQ(order, (std::vector<std::string>{"event gold=130", "resolved"}));
    // An ordinary call must be content with the token at hand and not force a refresh.
    EXPECT_FALSE(f.auth->forcedRefreshSeen);
}

// Every operation: its path, whether it carries content, and that its reply raises its own event only.
TEST(ApiServiceTest, EveryOperationPostsToItsPathAndRaisesOnlyItsEvent) {
    FakeApi f;
    ApiService& api = *f.api;
    // An event gets an entry here only when it fires. Comparing the whole map with a single
    // expected pair therefore shows both that the right event fired once and that no other did.
    std::map<std::string, int> raised;
    // The name is captured by value, since the parameter is gone after the call, while the map is
    // captured by reference, so that the listeners and the loop share the same counts.
    auto count = [&](auto& event, const std::string& name) {
        event.Add([&raised, name](const auto&) { ++raised[name]; });
    };
    count(api.LoginResponseEvent, "LoginResponseEvent");
    count(api.LinkWithFacebookResponseEvent, "LinkWithFacebookResponseEvent");
    count(api.SpinResponseEvent, "SpinResponseEvent");
    count(api.BuildResponseEvent, "BuildResponseEvent");
    count(api.OnBuyResponseEvent, "OnBuyResponseEvent");
    count(api.AttackChangeResponseEvent, "AttackChangeResponseEvent");
    count(api.AttackResponseEvent, "AttackResponseEvent");
    count(api.LootResponseEvent, "LootResponseEvent");
    count(api.GetPlayerResponseEvent, "GetPlayerResponseEvent");
    count(api.RefreshPlayerResponseEvent, "RefreshPlayerResponseEvent");
    count(api.CollectGiftsResponseEvent, "CollectGiftsResponseEvent");
    count(api.BuyCardPackResponseEvent, "BuyCardPackResponseEvent");
    count(api.PackUnpackResponseEvent, "PackUnpackResponseEvent");
    count(api.SellCardResponseEvent, "SellCardResponseEvent");
    count(api.CollectDailyGiftsResponseEvent, "CollectDailyGiftsResponseEvent");
    count(api.ReferentCollectResponseEvent, "ReferentCollectResponseEvent");
    count(api.SendGiftsResponseEvent, "SendGiftsResponseEvent");
    count(api.MapCollectResponseEvent, "MapCollectResponseEvent");
    count(api.ClaimRewardsResponseEvent, "ClaimRewardsResponseEvent");
    count(api.OnLinkReferrerEvent, "OnLinkReferrerEvent");
    count(api.OnLinkRegistrationTokenEvent, "OnLinkRegistrationTokenEvent");
    count(api.EditUserProfileResponseEvent, "EditUserProfileResponseEvent");
    count(api.NotificationsSettingsUpdateEvent, "NotificationsSettingsUpdateEvent");
    count(api.CampaignBonusClaimEvent, "CampaignBonusClaimEvent");

    auto done = [](const auto& p) { return p.IsResolved(); };
    // Each call is made, then answered; the promise is checked after the reply.
    std::vector<std::pair<std::string, std::function<std::function<bool()>()>>> calls;
// The row's name is made from the method name itself, so it cannot differ from what is called. The
// outer function makes the call when the row's turn comes, and the one it returns holds the
// promise to be asked after the reply. TOVU_ROW(Loot) has no further arguments and becomes
// api.Loot().
#define TOVU_ROW(Op, ...)                                    \
    calls.emplace_back(#Op, [&]() -> std::function<bool()> { \
        auto p = api.Op(__VA_ARGS__);                        \
        return [p, done] { return done(p); };                \
    })
    // The rows must stand in the order of kApiOperations, because the loop pairs the two lists by
    // index.
    TOVU_ROW(LoginFacebookUser, Request::FacebookLoginRequest("fb-access"));
    TOVU_ROW(LoginGuestUser, Request::LoginRequest{});
    TOVU_ROW(LoginAppleUser, Request::AppleLoginRequest{});
    TOVU_ROW(LinkWithFacebook, Request::FacebookLoginRequest("fb-access"));
    TOVU_ROW(Spin, Slot::SpinRequest{});
    TOVU_ROW(Build, TOVU_API_REQUEST(Build){});
    TOVU_ROW(Buy, TOVU_API_REQUEST(Buy){});
    TOVU_ROW(AttackChange, TOVU_API_REQUEST(AttackChange){});
    TOVU_ROW(Attack, TOVU_API_REQUEST(Attack){});
    TOVU_ROW(Loot);
    TOVU_ROW(GetPlayer);
    TOVU_ROW(RefreshPlayer);
    TOVU_ROW(CollectGifts, TOVU_API_REQUEST(CollectGifts){});
    TOVU_ROW(BuyIGCProduct, TOVU_API_REQUEST(BuyIGCProduct){});
    TOVU_ROW(PackUnpack, TOVU_API_REQUEST(PackUnpack){});
    TOVU_ROW(SellCard, TOVU_API_REQUEST(SellCard){});
    TOVU_ROW(CollectDailyGifts, TOVU_API_REQUEST(CollectDailyGifts){});
    TOVU_ROW(CollectReferentReward, TOVU_API_REQUEST(CollectReferentReward){});
    TOVU_ROW(SendGifts, TOVU_API_REQUEST(SendGifts){});
    TOVU_ROW(CollectMapBonus);
    TOVU_ROW(ClaimRewards, TOVU_API_REQUEST(ClaimRewards){});
    TOVU_ROW(LinkReferrer, TOVU_API_REQUEST(LinkReferrer){});
    TOVU_ROW(LinkRegistrationToken, TOVU_API_REQUEST(LinkRegistrationToken){});
    TOVU_ROW(EditUserProfile, TOVU_API_REQUEST(EditUserProfile){});
    TOVU_ROW(UpdateNotificationSettings, TOVU_API_REQUEST(UpdateNotificationSettings){});
    TOVU_ROW(ClaimCampaignBonus, TOVU_API_REQUEST(ClaimCampaignBonus){});
#undef TOVU_ROW
    // Stops here when an operation was added to the table without a row, or the other way round;
    // the loop indexes both lists with one counter.
    ASSERT_EQ(calls.size(), kApiOperations.size());

    for (std::size_t i = 0; i < calls.size(); ++i) {
        const ApiOperationInfo& info = kApiOperations[i];
        SCOPED_TRACE(std::string(info.name));
        // An assertion, because with the wrong pairing every later check would compare a call with
        // another operation's entry.
        ASSERT_EQ(calls[i].first, info.name);
        // Drops the counts of the previous row, which would otherwise show up in this row's
        // comparison.
        raised.clear();
        const int tokensBefore = f.auth->tokenRequests;
        auto resolved = calls[i].second();
        // Each call fetches the token exactly once; it is not kept from the previous call.
        EXPECT_EQ(f.auth->tokenRequests, tokensBefore + 1);
        const auto& sent = f.transport->lastRequest();
        EXPECT_EQ(sent.url, std::string(FakeApi::kBase) + std::string(info.path));
        EXPECT_EQ(sent.method, Engine::HttpMethod::Post);
        EXPECT_EQ(sent.headers.at(0), (Engine::HttpHeader{"Content-Type", "application/json"}));
        // A default-built request still serialises to some text, so an empty body is right only
        // for the operations without content.
        if (info.hasBody) {
            EXPECT_FALSE(sent.body.empty());
        } else {
            EXPECT_EQ(sent.body, "");
        }
        // The smallest reply each operation accepts: a spin reply must be playable, a sign-in must carry a
        // player block a game starts from, a build the building and the gold it left.
        const std::string name(info.name);
        std::string body = "{}";
        // A "none" result needs no claimed reward, which keeps the spin reply short. The rfind at
        // position 0 is a "starts with" test: it takes the three sign-ins but not LinkWithFacebook
        // or LinkReferrer, which are content with "{}".
        if (name == "Spin") {
            body = R"({"spinResult":{"type":"none","reels":["a","b","c"]}})";
        } else if (name.rfind("Login", 0) == 0) {
            body = Testing::PlayableLoginReply();
        } else if (name == "Build") {
            body = Testing::PlayableBuildReply();
        }
        f.Reply(std::string(info.path), 200, body);
        EXPECT_TRUE(resolved());
        EXPECT_EQ(raised, (std::map<std::string, int>{{std::string(info.eventName), 1}}));
    }
    // The guest sign-in and the daily gifts send the two-character body.
    api.LoginGuestUser({});
    // These last two calls are never answered; the body can be read as soon as the call has been
    // made.
    EXPECT_EQ(f.transport->lastRequest().body, "{}");
    api.CollectDailyGifts({});
    EXPECT_EQ(f.transport->lastRequest().body, "{}");
}

}  // namespace
}  // namespace Tovu::Services::API
