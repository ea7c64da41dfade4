/*
 * Checks how ApiService turns bad replies, transport failures and token failures into rejected
 * promises, and what it leaves untouched on the way. Each test builds a FakeApi, starts an
 * operation, then answers it with Reply or Fail, or lets it fail by itself, and inspects the
 * promise. The status mapping is table-driven through FailureRow; the separate tests cover the
 * order of steps, the stored headers and the events.
 */
#include "server/api/ApiService.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/events/GameEvent.h"
#include "core/testing/TestLogCapture.h"
#include "core/variables/DateTimeVar.h"
#include "core/variables/IntVar.h"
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
#include "server/messages/RefreshPlayerResponse.h"
#include "server/messages/SpinRequest.h"
#include "server/messages/SpinResponseData.h"

namespace Tovu::Services::API {
namespace {

using Engine::HttpFailure;
using Testing::FailureOf;
using Testing::FakeApi;

// One bad reply and the failure expected from it. errorCode is compared only when the failure is a
// BadRequestException, so its 0 in the other rows has no effect.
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
    // A rejected operation must not raise its response event, since listeners there would store a
    // reply that never came.
    f.api->RefreshPlayerResponseEvent.Add([&](const auto&) { ++events; });
    auto promise = f.api->RefreshPlayer();
    f.Reply("/user/refresh", row.status, row.body, row.headers);
    // An assertion rather than an expectation: the lines below read the failure, which exists only
    // once the promise is rejected.
    ASSERT_TRUE(promise.IsRejected());
    // This is the Testing helper that takes the exception out of a promise, not the ApiService
    // method of the same name.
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
    // Both sides are "nothing was logged", so a row fails for a missing entry as well as for an
    // unexpected one.
    EXPECT_EQ(log.Exceptions().empty(), !row.errorLogged);
}

// The 400 rows separate three cases: no body or an unparsable one gives -1, {} parses and leaves
// the code at 0, and a sent 4000 is kept. Only the unparsable body is logged. The two 403 rows
// differ just in the header, which has to be stored before the status is mapped.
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
    // Starts at a value the header does not send, so 2 proves both that the handler ran and that
    // the status was already stored by then.
    int seenWhenRejected = -1;
    auto promise = f.api->Spin({});
    promise.Catch([&] { seenWhenRejected = f.api->versionStatus->value; });
    f.Reply("/spin", 403, "", {{"Version-Status", "2"}});
    EXPECT_EQ(seenWhenRejected, 2);
    EXPECT_NE(Engine::AsException<ForceUpdateException>(FailureOf(promise)), nullptr);
}

// The first reply is a 500, yet its headers are stored: the lower-case name is matched, and 10:00
// at +02:00 becomes 08:00 UTC. The second carries unparsable values and the third none, so both
// stored values stay and the listener count remains 1.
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
    // A timeout is treated as a lost connection too. The FakeApi is made anew in each round, so
    // the listener count starts from zero.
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
        // The transport's own exception must survive inside the new one.
        EXPECT_NE(Engine::AsException<Engine::HttpRequestException>(e->InnerException()), nullptr);
        EXPECT_EQ(lost, 1);
    }
}

// A request refused for its address says nothing about the connection, so its exception arrives
// unwrapped and the listener stays silent.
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

// The rejected token skips the sending step, and MapFailure hands the exception on unchanged
// because it is not an HTTP one.
TEST(ApiServiceTest, ATokenFailureSendsNothing) {
    FakeApi f;
    f.auth->fail = true;
    auto promise = f.api->Spin({});
    EXPECT_TRUE(promise.IsRejected());
    EXPECT_NE(Engine::AsException<Engine::InvalidOperationException>(FailureOf(promise)), nullptr);
    EXPECT_TRUE(f.transport->requests().empty());
}

// Status 200 passes the status check, so the rejection comes from parsing, which happens before
// the event is raised.
TEST(ApiServiceTest, AnUnreadableSuccessBodyRejectsWithoutAnEvent) {
    FakeApi f;
    int events = 0;
    f.api->SpinResponseEvent.Add([&](const auto&) { ++events; });
    auto promise = f.api->Spin({});
    f.Reply("/spin", 200, "not json");
    EXPECT_TRUE(promise.IsRejected());
    EXPECT_EQ(events, 0);
}

}  // namespace
}  // namespace Tovu::Services::API
