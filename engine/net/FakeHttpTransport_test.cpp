/*
 * Drives the canned-reply transport directly through Start, Cancel and Poll, and in the last test
 * through an HttpClient that owns it. Tests that expect an answer queue a reply or set a fallback,
 * start requests and then poll, because completions run in Poll and not in Start. The checks look
 * at both sides: what the completions received, and what the transport recorded or still holds in
 * its request list, reply queue and pending count.
 */
#include "engine/net/FakeHttpTransport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"

namespace Tovu::Engine {
namespace {

using ::testing::ElementsAre;

// The body defaults to empty, which suits GET: ValidateHttpRequest refuses a GET that carries one.
HttpRequest Make(HttpMethod method, std::string url, std::string body = {}) {
    HttpRequest r;
    r.method = method;
    r.url = std::move(url);
    r.body = std::move(body);
    return r;
}

TEST(FakeHttpTransportTest, AnswersByMethodAndAddressInQueueOrderOnPollOnly) {
    FakeHttpTransport fake;
    fake.EnqueueReply(HttpMethod::Post, "http://s/api", 200, "first");
    fake.EnqueueReply(HttpMethod::Post, "http://s/api", 500, "second");
    fake.EnqueueReply(HttpMethod::Get, "http://s/api", 200, "for get");
    std::vector<std::string> got;
    auto record = [&](HttpResponse r) {
        got.push_back(std::to_string(r.status) + " " + r.body + " " + r.url);
    };

    fake.Start(Make(HttpMethod::Post, "http://s/api", "{}"), record);
    fake.Start(Make(HttpMethod::Post, "http://s/api", "{}"), record);
    fake.Start(Make(HttpMethod::Post, "http://s/api", "{}"), record);  // nothing left for it
    fake.Start(Make(HttpMethod::Get, "http://s/api"), record);
    EXPECT_TRUE(got.empty()) << "completions wait for Poll";

    fake.Poll();
    // The third POST finds no reply and stays pending, yet the GET started after it completes. A
    // request without a reply does not hold up those behind it.
    EXPECT_THAT(got,
                ElementsAre("200 first http://s/api", "500 second http://s/api", "200 for get http://s/api"));
    EXPECT_EQ(fake.pendingCount(), 1u);
    EXPECT_EQ(fake.queuedCount(), 0u);

    // A reply queued after Start still serves the request that is waiting for it.
    fake.EnqueueReply(HttpMethod::Post, "http://s/api", 201, "late");
    fake.Poll();
    EXPECT_EQ(got.back(), "201 late http://s/api");
    EXPECT_EQ(fake.pendingCount(), 0u);
    EXPECT_EQ(fake.requests().size(), 4u);
    // The GET was started last, although the POST was the last to complete.
    EXPECT_EQ(fake.lastRequest().method, HttpMethod::Get);
}

TEST(FakeHttpTransportTest, RecordsRequestsWithHeadersInOrder) {
    FakeHttpTransport fake;
    HttpRequest r = Make(HttpMethod::Post, "http://s/x", "body");
    r.Header("Authorization", "Bearer t").Header("Platform", "android");
    r.timeoutSeconds = 10;
    // Recording happens in Start, so the test needs neither a Poll nor a completion.
    fake.Start(r, nullptr);
    ASSERT_EQ(fake.requests().size(), 1u);
    const HttpRequest& seen = fake.requests()[0];
    EXPECT_EQ(seen.body, "body");
    EXPECT_EQ(seen.timeoutSeconds, 10);
    EXPECT_THAT(seen.headers,
                ElementsAre(HttpHeader{"Authorization", "Bearer t"}, HttpHeader{"Platform", "android"}));
    fake.ClearRequests();
    EXPECT_THROW(fake.lastRequest(), InvalidOperationException);
}

TEST(FakeHttpTransportTest, FallbackCancelAndRefusalsBehaveLikeTheRealTransport) {
    FakeHttpTransport fake;
    fake.SetFallback(HttpResponse::Failure(HttpFailure::Network, "offline"));
    std::vector<HttpResponse> got;
    auto record = [&](HttpResponse r) { got.push_back(std::move(r)); };
    fake.EnqueueReply(HttpMethod::Get, "http://s/cancelled", 200, "never seen");
    const HttpRequestId cancelled = fake.Start(Make(HttpMethod::Get, "http://s/cancelled"), record);
    fake.Start(Make(HttpMethod::Get, "http://s/any"), record);
    // Start takes the refused scheme without throwing. The refusal arrives through Poll as
    // InvalidRequest, ahead of the fallback.
    fake.Start(Make(HttpMethod::Get, "ftp://s/file"), record);
    EXPECT_TRUE(fake.Cancel(cancelled));
    EXPECT_FALSE(fake.Cancel(cancelled));
    fake.Poll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].isNetworkError());
    EXPECT_EQ(got[0].url, "http://s/any");
    EXPECT_EQ(got[1].failure, HttpFailure::InvalidRequest);
    EXPECT_EQ(fake.cancelledCount(), 1u);
    // Replies are taken in Poll, not in Start, so cancelling before the Poll leaves the queued one
    // in place.
    EXPECT_EQ(fake.queuedCount(), 1u) << "the cancelled request took no reply";
}

TEST(FakeHttpTransportTest, RequestsStartedByACompletionWaitForTheNextPoll) {
    FakeHttpTransport fake;
    fake.SetFallback(HttpResponse::Reply(200, "ok"));
    int done = 0;
    fake.Start(Make(HttpMethod::Get, "http://s/a"), [&](HttpResponse) {
        ++done;
        // The fallback could answer this request at once, so if the same Poll picked it up, `done`
        // would already be 2 after the first Poll.
        fake.Start(Make(HttpMethod::Get, "http://s/b"), [&](HttpResponse) { ++done; });
    });
    fake.Poll();
    EXPECT_EQ(done, 1);
    fake.Poll();
    EXPECT_EQ(done, 2);
}

TEST(FakeHttpTransportTest, ServesAnHttpClient) {
    auto owned = std::make_unique<FakeHttpTransport>();
    // Taken before the move: the client owns the transport from then on, and the reference holds
    // only while the client lives.
    FakeHttpTransport& fake = *owned;
    HttpClient client(std::move(owned));
    fake.EnqueueReply(HttpMethod::Post, "https://game/api/spin", 200, "{\"win\":5}",
                      {{"Version-Status", "0"}});
    const Promise<HttpResponse> reply =
        client.Post("https://game/api/spin", "{}", {{"Authorization", "Bearer t"}}, 10);
    EXPECT_TRUE(reply.IsPending());
    client.Poll();
    ASSERT_TRUE(reply.IsResolved());
    EXPECT_EQ(reply.value().body, "{\"win\":5}");
    // Sent as "Version-Status": the lookup ignores case.
    EXPECT_EQ(reply.value().GetHeader("version-status"), "0");
    EXPECT_EQ(fake.lastRequest().headers[0].value, "Bearer t");
}

}  // namespace
}  // namespace Tovu::Engine
