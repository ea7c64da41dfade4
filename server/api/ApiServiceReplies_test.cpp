/*
 * Drives an ApiService over a fake transport to show what callers get when a reply is unusable, a
 * listener throws, or replies come back in another order than the calls. Each test builds its own
 * FakeApi, attaches its listeners, starts the operation and only then lets Reply or Fail deliver
 * the answer. That delivery settles the promise on the spot, so the checks follow directly with no
 * waiting. The table of bad replies feeds one parameterised test; the other cases need listeners
 * or call sequences of their own.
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
#include "server/messages/BuildRequest.h"
#include "server/messages/BuildResponse.h"
#include "server/messages/ClaimRewardsRequest.h"
#include "server/messages/ClaimRewardsResponse.h"
#include "server/messages/LoginRequest.h"
#include "server/messages/LoginResponse.h"
#include "server/messages/LootResponse.h"
#include "server/messages/PlayableRepliesTestSupport.h"
#include "server/messages/RefreshPlayerResponse.h"
#include "server/messages/SpinRequest.h"
#include "server/messages/SpinResponseData.h"

namespace Tovu::Services::API {
namespace {

using Engine::HttpFailure;
using Testing::FailureOf;
using Testing::FakeApi;
using Testing::kSpinReply;

// A success reply the game cannot use fails the request with ApiException, the reason in its message, and
// raises no response event, so no listener stores half of it.
struct BadReplyRow {
    const char* name;
    // Picks the branch in the test; a value other than "login" or "spin" falls through to the
    // build call.
    const char* operation;  // "login", "spin" or "build"
    std::string body;
    // Looked up as a substring, so a row need not repeat the whole message.
    const char* reason;  // a part of the failure's message
};

class ApiBadReplyTest : public ::testing::TestWithParam<BadReplyRow> {};

TEST_P(ApiBadReplyTest, RejectsWithApiExceptionAndRaisesNoEvent) {
    const BadReplyRow& row = GetParam();
    FakeApi f;
    // One counter serves all three events, so a reply that wrongly raises another operation's
    // event fails the test too.
    int events = 0;
    f.api->LoginResponseEvent.Add([&](const auto&) { ++events; });
    f.api->SpinResponseEvent.Add([&](const auto&) { ++events; });
    f.api->BuildResponseEvent.Add([&](const auto&) { ++events; });
    const std::string operation = row.operation;
    // The three operations return promises of different types. Reducing each to these two plain
    // functions lets the checks at the end be written once.
    std::function<bool()> rejected;
    std::function<std::exception_ptr()> failure;
    // The lambdas keep their own copy of the promise, because the one passed in is gone when its
    // branch ends. Copies share one outcome, so the reply delivered after this call is still seen
    // through them.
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
    // AsException gives null for a failure of another type. The assertion then stops the test
    // before the message is read, and prints what arrived instead.
    const auto* e = Engine::AsException<ApiException>(failure());
    ASSERT_NE(e, nullptr) << Engine::DescribeException(failure());
    EXPECT_NE(e->Message().find(row.reason), std::string::npos) << e->Message();
}

// The sign-in rows fill the player block step by step: no block, a null uid, a uid without gold,
// then gold and spins without a covel. When several parts are missing, the first one is reported:
// the row with uid, currencies and covel all null fails for the uid. "Unreadable reply" covers
// text that does not parse, such as an empty body or a reply cut to 40 characters, and members of
// the wrong type. A bare "{}" parses, so it fails later, for the missing content.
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

// The body parses and has a spin result, so only the check between its parts can refuse it.
// kSpinReply has the same reels and the same balance of 130, but also a claimed reward of 30 gold;
// dropping that reward is what turns success into rejection.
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

// The failure reaches the caller with the listener's own exception type, not wrapped in an
// ApiException. It also stays inside the promise: if it escaped from Reply, the test would end
// there.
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

// The two paths differ only in the case of one letter, so replies must be matched
// case-sensitively. GetPlayer is called first but answered second, and the recorded order has to
// follow the answers.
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

// Takes four routes that could leak: a sign-in reply holding the secret, a 400 with an unparsable
// body, a 500, and a network failure with no body. The token goes out with the requests and the
// secret comes back in replies, so both are searched for.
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
    // The recorded exceptions are described and searched one by one, apart from the joined crash
    // text.
    for (const auto& e : log.Exceptions()) {
        EXPECT_EQ(Engine::DescribeException(e).find(f.auth->token), std::string::npos);
    }
}

}  // namespace
}  // namespace Tovu::Services::API
