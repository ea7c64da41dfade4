#include "server/api/ApiService.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/testing/TestLogCapture.h"
#include "engine/base/Exception.h"
#include "engine/net/HttpRequestException.h"
#include "server/api/ApiTestSupport.h"
#include "server/api/Environment.h"
#include "server/messages/PlayableRepliesTestSupport.h"

namespace Tovu::Services::API {
namespace {

using Engine::HttpFailure;
using Testing::FailureOf;
using Testing::FakeApi;

const char* kSpinReply =
    R"({"spinResult":{"type":"gold","reels":["gold","gold","gold"]},
        "claimedRewards":[{"reward":{"type":"gold","baseQuantity":10,"quantity":30,"multiplier":3},"source":"spin"}],
        "userData":{"uid":"u1","currencies":{"gold":{"balance":130},"spin":{"balance":7,"maxBalance":50}},
                    "experience":{"amount":4}}})";

TEST(ApiServiceTest, SpinPostsTheStandardRequestAndRaisesItsEventBeforeResolving) {
    FakeApi f;
    std::vector<std::string> order;
    f.api->SpinResponseEvent.Add([&](const Slot::Response::SpinResponseData& r) {
        order.push_back("event gold=" + std::to_string(r.userData->currencies->gold->balance));
    });
    Slot::SpinRequest request;
    request.multiplier = 3;
    auto promise = f.api->Spin(request);
    promise.Then([&](const Slot::Response::SpinResponseData&) { order.push_back("resolved"); });

    ASSERT_EQ(f.transport->requests().size(), 1u);
    const auto& sent = f.transport->lastRequest();
    EXPECT_EQ(sent.method, Engine::HttpMethod::Post);
    EXPECT_EQ(sent.url, "http://api.test/spin");
    EXPECT_EQ(sent.body, R"({"multiplier":3})");
    EXPECT_DOUBLE_EQ(sent.timeoutSeconds, 7);
    const std::vector<Engine::HttpHeader> expected{{"Content-Type", "application/json"},
                                                   {"Authorization", "Bearer " + f.auth->token},
                                                   {"platform", "google"},
                                                   {"version", "1.4.2"}};
    EXPECT_EQ(sent.headers, expected);
    EXPECT_TRUE(promise.IsPending());

    f.Reply("/spin", 200, kSpinReply);
    ASSERT_TRUE(promise.IsResolved());
    EXPECT_EQ(order, (std::vector<std::string>{"event gold=130", "resolved"}));
    EXPECT_FALSE(f.auth->forcedRefreshSeen);
}

// Every operation: its path, whether it carries content, and that its reply raises its own event only.
TEST(ApiServiceTest, EveryOperationPostsToItsPathAndRaisesOnlyItsEvent) {
    FakeApi f;
    ApiService& api = *f.api;
    std::map<std::string, int> raised;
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
#define TOVU_ROW(Op, ...)                                    \
    calls.emplace_back(#Op, [&]() -> std::function<bool()> { \
        auto p = api.Op(__VA_ARGS__);                        \
        return [p, done] { return done(p); };                \
    })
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
    ASSERT_EQ(calls.size(), kApiOperations.size());

    for (std::size_t i = 0; i < calls.size(); ++i) {
        const ApiOperationInfo& info = kApiOperations[i];
        SCOPED_TRACE(std::string(info.name));
        ASSERT_EQ(calls[i].first, info.name);
        raised.clear();
        const int tokensBefore = f.auth->tokenRequests;
        auto resolved = calls[i].second();
        EXPECT_EQ(f.auth->tokenRequests, tokensBefore + 1);
        const auto& sent = f.transport->lastRequest();
        EXPECT_EQ(sent.url, std::string(FakeApi::kBase) + std::string(info.path));
        EXPECT_EQ(sent.method, Engine::HttpMethod::Post);
        EXPECT_EQ(sent.headers.at(0), (Engine::HttpHeader{"Content-Type", "application/json"}));
        if (info.hasBody) {
            EXPECT_FALSE(sent.body.empty());
        } else {
            EXPECT_EQ(sent.body, "");
        }
        // The smallest reply each operation accepts: a spin reply must be playable, a sign-in must carry a
        // player block a game starts from, a build the building and the gold it left.
        const std::string name(info.name);
        std::string body = "{}";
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
    EXPECT_EQ(f.transport->lastRequest().body, "{}");
    api.CollectDailyGifts({});
    EXPECT_EQ(f.transport->lastRequest().body, "{}");
}

struct FailureRow {
    const char* name;
    long status;
    std::string body;
    std::vector<Engine::HttpHeader> headers;
    std::string type;  // TypeName of the failure
    int errorCode;     // for BadRequestException
    bool errorLogged;  // an error entry reaches the crash log
};

class ApiFailureTest : public ::testing::TestWithParam<FailureRow> {};

TEST_P(ApiFailureTest, StatusMapsToItsFailure) {
    const FailureRow& row = GetParam();
    Tovu::Testing::TestLogCapture log;
    FakeApi f;
    int events = 0;
    f.api->RefreshPlayerResponseEvent.Add([&](const auto&) { ++events; });
    auto promise = f.api->RefreshPlayer();
    f.Reply("/user/refresh", row.status, row.body, row.headers);
    ASSERT_TRUE(promise.IsRejected());
    const auto failure = FailureOf(promise);
    const auto* e = Engine::AsException<Engine::Exception>(failure);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->TypeName(), row.type);
    EXPECT_EQ(events, 0);
    if (const auto* bad = Engine::AsException<BadRequestException>(failure)) {
        EXPECT_EQ(bad->errorCode, row.errorCode);
    }
    if (row.type != "JsonParseError") {
        EXPECT_EQ(std::string(e->what()).rfind("http://api.test/user/refresh request caused an error. \n", 0),
                  0u)
            << e->what();
    }
    EXPECT_EQ(log.Exceptions().empty(), !row.errorLogged);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ApiFailureTest,
    ::testing::Values(
        FailureRow{"BadRequestEmptyBody", 400, "", {}, "BadRequestException", -1, false},
        FailureRow{
            "BadRequestWithCode", 400, R"({"errorCode":4000})", {}, "BadRequestException", 4000, false},
        FailureRow{"BadRequestWithoutCode", 400, "{}", {}, "BadRequestException", 0, false},
        FailureRow{"BadRequestNotJson", 400, "<html>", {}, "BadRequestException", -1, true},
        FailureRow{"Forbidden", 403, "", {}, "ForbiddenRequestException", 0, false},
        FailureRow{"ForceUpdate", 403, "", {{"Version-Status", "2"}}, "ForceUpdateException", 0, false},
        FailureRow{"ServerError", 500, "oops", {}, "ApiException", 0, false},
        FailureRow{"NotFound", 404, "", {}, "ApiException", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApiServiceTest, ForceUpdateStatusIsWrittenBeforeTheRejection) {
    FakeApi f;
    int seenWhenRejected = -1;
    auto promise = f.api->Spin({});
    promise.Catch([&] { seenWhenRejected = f.api->versionStatus->value; });
    f.Reply("/spin", 403, "", {{"Version-Status", "2"}});
    EXPECT_EQ(seenWhenRejected, 2);
    EXPECT_NE(Engine::AsException<ForceUpdateException>(FailureOf(promise)), nullptr);
}

TEST(ApiServiceTest, StatusHeadersAreReadFromEveryReplyAndBadValuesAreIgnored) {
    FakeApi f;
    int notified = 0;
    f.api->versionStatus->Updated.Add([&](int) { ++notified; });
    f.api->Loot();
    f.Reply("/loot", 500, "", {{"version-status", "1"}, {"Server-Time", "2026-03-01T10:00:00+02:00"}});
    EXPECT_EQ(f.api->versionStatus->value, 1);
    EXPECT_EQ(Engine::Iso8601::Format(f.api->serverTime->value), "2026-03-01T08:00:00Z");
    f.api->Loot();
    f.Reply("/loot", 200, "{}", {{"Version-Status", "soon"}, {"Server-Time", "yesterday"}});
    f.api->Loot();
    f.Reply("/loot", 200, "{}");
    EXPECT_EQ(f.api->versionStatus->value, 1);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(Engine::Iso8601::Format(f.api->serverTime->value), "2026-03-01T08:00:00Z");
}

TEST(ApiServiceTest, NetworkFailuresBecomeConnectionLostWithTheEndpointPath) {
    for (const auto failure : {HttpFailure::Network, HttpFailure::Timeout}) {
        FakeApi f;
        int lost = 0;
        f.api->connectionLostEvent->RegisterListener([&] { ++lost; });
        auto promise = f.api->ClaimRewards({});
        f.Fail("/rewards/claim", failure);
        const auto* e = Engine::AsException<ConnectionLostException>(FailureOf(promise));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->path, "/rewards/claim");
        EXPECT_EQ(std::string(e->what()),
                  "Connection lost while trying to request http://api.test/rewards/claim");
        EXPECT_NE(Engine::AsException<Engine::HttpRequestException>(e->InnerException()), nullptr);
        EXPECT_EQ(lost, 1);
    }
}

TEST(ApiServiceTest, OtherTransportFailuresPassThroughWithoutConnectionLost) {
    FakeApi f;
    int lost = 0;
    f.api->connectionLostEvent->RegisterListener([&] { ++lost; });
    f.api->apiSettings->url = "ftp://api.test";  // refused by the HTTP client before sending
    auto promise = f.api->Loot();
    f.api->httpClient->Poll();
    EXPECT_NE(Engine::AsException<Engine::HttpRequestException>(FailureOf(promise)), nullptr);
    EXPECT_EQ(lost, 0);
}

TEST(ApiServiceTest, ATokenFailureSendsNothing) {
    FakeApi f;
    f.auth->fail = true;
    auto promise = f.api->Spin({});
    EXPECT_TRUE(promise.IsRejected());
    EXPECT_NE(Engine::AsException<Engine::InvalidOperationException>(FailureOf(promise)), nullptr);
    EXPECT_TRUE(f.transport->requests().empty());
}

TEST(ApiServiceTest, AnUnreadableSuccessBodyRejectsWithoutAnEvent) {
    FakeApi f;
    int events = 0;
    f.api->SpinResponseEvent.Add([&](const auto&) { ++events; });
    auto promise = f.api->Spin({});
    f.Reply("/spin", 200, "not json");
    EXPECT_TRUE(promise.IsRejected());
    EXPECT_EQ(events, 0);
}

// A success reply the game cannot use fails the request with ApiException, the reason in its message, and
// raises no response event, so no listener stores half of it.
struct BadReplyRow {
    const char* name;
    const char* operation;  // "login", "spin" or "build"
    std::string body;
    const char* reason;  // a part of the failure's message
};

class ApiBadReplyTest : public ::testing::TestWithParam<BadReplyRow> {};

TEST_P(ApiBadReplyTest, RejectsWithApiExceptionAndRaisesNoEvent) {
    const BadReplyRow& row = GetParam();
    FakeApi f;
    int events = 0;
    f.api->LoginResponseEvent.Add([&](const auto&) { ++events; });
    f.api->SpinResponseEvent.Add([&](const auto&) { ++events; });
    f.api->BuildResponseEvent.Add([&](const auto&) { ++events; });
    const std::string operation = row.operation;
    std::function<bool()> rejected;
    std::function<std::exception_ptr()> failure;
    auto watch = [&](auto promise) {
        rejected = [promise] { return promise.IsRejected(); };
        failure = [promise] { return promise.error(); };
    };
    if (operation == "login") {
        watch(f.api->LoginGuestUser({}));
        f.Reply("/login/guest", 200, row.body);
    } else if (operation == "spin") {
        watch(f.api->Spin({}));
        f.Reply("/spin", 200, row.body);
    } else {
        watch(f.api->Build({}));
        f.Reply("/build", 200, row.body);
    }
    ASSERT_TRUE(rejected());
    EXPECT_EQ(events, 0);
    const auto* e = Engine::AsException<ApiException>(failure());
    ASSERT_NE(e, nullptr) << Engine::DescribeException(failure());
    EXPECT_NE(e->Message().find(row.reason), std::string::npos) << e->Message();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ApiBadReplyTest,
    ::testing::Values(
        BadReplyRow{"LoginWithoutUserData", "login", R"({"isNewUser":true})", "without the player block"},
        BadReplyRow{"LoginWithNullUserData", "login", R"({"userData":null})", "without the player block"},
        BadReplyRow{"LoginWithNullsInUserData", "login",
                    R"({"userData":{"uid":null,"currencies":null,"shield":null,"covel":null}})",
                    "without the player's uid"},
        BadReplyRow{"LoginWithoutGold", "login",
                    R"({"userData":{"uid":"u1","currencies":{"spin":{"balance":3}}}})", "without the gold"},
        BadReplyRow{"LoginWithoutCovel", "login",
                    R"({"userData":{"uid":"u1","currencies":{"gold":{"balance":1},"spin":{"balance":3}},
                        "shield":{"amount":0,"maxAmount":3}}})",
                    "without a current covel"},
        BadReplyRow{"LoginCutShort", "login", Testing::PlayableLoginReply().substr(0, 40),
                    "Unreadable reply"},
        BadReplyRow{"LoginOfTheWrongType", "login", R"({"userData":{"uid":"u1","currencies":"lots"}})",
                    "Unreadable reply"},
        BadReplyRow{"SpinNotJson", "spin", "<html>busy</html>", "Unreadable reply"},
        BadReplyRow{"SpinEmptyBody", "spin", "", "Unreadable reply"},
        BadReplyRow{"SpinEmptyObject", "spin", "{}", "no spin result"},
        BadReplyRow{"SpinReelsOfTheWrongType", "spin", R"({"spinResult":{"type":"none","reels":7}})",
                    "Unreadable reply"},
        BadReplyRow{"BuildWithoutTheBuilding", "build", "{}", "without the building's new state"},
        BadReplyRow{"BuildWithoutTheGold", "build",
                    R"({"newBuildingState":{"type":"house","progress":1,"maxProgress":4}})",
                    "without the gold left"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApiServiceTest, AnUnplayableSpinReplyRejectsWithoutAnEvent) {
    FakeApi f;
    int events = 0;
    f.api->SpinResponseEvent.Add([&](const auto&) { ++events; });
    auto promise = f.api->Spin({});
    // A paying result without its reward: storing the player block of it would show a balance the reels
    // never explain.
    f.Reply("/spin", 200,
            R"({"spinResult":{"type":"gold","reels":["gold","gold","gold"]},
                "userData":{"uid":"u1","currencies":{"gold":{"balance":130}}}})");
    ASSERT_TRUE(promise.IsRejected());
    EXPECT_EQ(events, 0);
    const auto* failure = Engine::AsException<ApiException>(FailureOf(promise));
    ASSERT_NE(failure, nullptr);
    EXPECT_NE(failure->Message().find("Unusable reply: a \"gold\" result without a claimed reward"),
              std::string::npos);
}

TEST(ApiServiceTest, AThrowingListenerRejectsAfterTheEarlierListenersRan) {
    FakeApi f;
    int first = 0;
    f.api->SpinResponseEvent.Add([&](const auto&) { ++first; });
    f.api->SpinResponseEvent.Add([&](const auto&) { throw Engine::InvalidOperationException("listener"); });
    auto promise = f.api->Spin({});
    f.Reply("/spin", 200, kSpinReply);
    EXPECT_EQ(first, 1);
    EXPECT_NE(Engine::AsException<Engine::InvalidOperationException>(FailureOf(promise)), nullptr);
}

TEST(ApiServiceTest, RepliesAreHandledInArrivalOrder) {
    FakeApi f;
    std::vector<std::string> order;
    f.api->GetPlayerResponseEvent.Add([&](const auto&) { order.push_back("/user/Refresh"); });
    f.api->RefreshPlayerResponseEvent.Add([&](const auto&) { order.push_back("/user/refresh"); });
    f.api->GetPlayer();
    f.api->RefreshPlayer();
    f.Reply("/user/refresh", 200, "{}");
    f.Reply("/user/Refresh", 200, "{}");
    EXPECT_EQ(order, (std::vector<std::string>{"/user/refresh", "/user/Refresh"}));
}

TEST(ApiServiceTest, NeitherTheTokenNorTheReplyBodyReachesTheCrashLog) {
    Tovu::Testing::TestLogCapture log;
    FakeApi f;
    f.api->LoginGuestUser({});
    f.Reply("/login/guest", 200, R"({"userData":{"uid":"u1","inviteToken":"invite-secret-42"}})");
    f.api->Spin({});
    f.Reply("/spin", 400, "garbage invite-secret-42");
    f.api->ClaimRewards({});
    f.Reply("/rewards/claim", 500, "invite-secret-42");
    f.api->Loot();
    f.Fail("/loot", HttpFailure::Network);
    const std::string all = log.CrashText();
    EXPECT_EQ(all.find(f.auth->token), std::string::npos) << all;
    EXPECT_EQ(all.find("invite-secret-42"), std::string::npos) << all;
    for (const auto& e : log.Exceptions()) {
        EXPECT_EQ(Engine::DescribeException(e).find(f.auth->token), std::string::npos);
    }
}

TEST(EnvironmentUtilsTest, NamesMapIgnoringCaseAndOthersThrow) {
    EXPECT_EQ(EnvironmentUtils::GetEnvironmentByName("production"), Environment::PRODUCTION);
    EXPECT_EQ(EnvironmentUtils::GetEnvironmentByName("Dev"), Environment::DEV);
    try {
        EnvironmentUtils::GetEnvironmentByName("staging");
        FAIL();
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "No staging env found");
    }
}

}  // namespace
}  // namespace Tovu::Services::API
