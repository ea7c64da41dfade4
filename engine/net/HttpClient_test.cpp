/*
 * Checks how the outcome of a request reaches its promise, using two fixtures. HttpClientTest runs
 * the default client against a loopback server, so real connections, time-outs and the size cap
 * take part. HttpClientOnFakeTest puts a fake transport under the client, so a test decides which
 * requests have an answer before it polls. Replies and transport failures settle promises inside
 * Poll, while refusals and cancellations settle them within Get, Cancel or CancelAll, so those
 * tests check without polling first.
 */
#include "engine/net/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/net/FakeHttpTransport.h"
#include "engine/net/LoopbackHttpServer.h"
#include "engine/net/NetTestSupport.h"

namespace Tovu::Engine {
namespace {

using Reply = LoopbackHttpServer::Reply;
using NetTest::PollUntil;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// True for a rejection as well as a result, so waiting on it also ends when the request fails.
template <class T>
bool Settled(const Promise<T>& p) {
    return !p.IsPending();
}

// Over the real transport and a loopback server.
class HttpClientTest : public ::testing::Test {
protected:
    // For promises expected to resolve. It uses EXPECT because the ASSERT macros need a function
    // returning void. On failure it returns an empty response, so value() is read only from a
    // resolved promise and the test can go on to its other checks.
    HttpResponse Await(const Promise<HttpResponse>& p) {
        EXPECT_TRUE(PollUntil(client, [&] { return Settled(p); }));
        EXPECT_TRUE(p.IsResolved()) << DescribeException(p.error());
        return p.IsResolved() ? p.value() : HttpResponse{};
    }

    // Declared before the client, so it is destroyed after it: the client drops its requests while
    // the server still exists.
    LoopbackHttpServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, ResolvesWithTheReplyWhateverItsStatus) {
    server.Route("/ok", Reply::Ok("fine", {{"Server-Time", "2024-05-01T10:00:00Z"}}));
    server.Route("/boom", Reply::Status(500, "Internal Server Error", "{\"message\":\"x\"}"));

    const HttpResponse ok = Await(client.Get(server.Url("/ok")));
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "fine");
    EXPECT_EQ(ok.GetHeader("server-time"), "2024-05-01T10:00:00Z");

    const HttpResponse boom =
        Await(client.Post(server.Url("/boom"), "{}", {{"Content-Type", "application/json"}}));
    EXPECT_EQ(boom.status, 500);
    EXPECT_TRUE(boom.isHttpError());
    EXPECT_EQ(boom.body, "{\"message\":\"x\"}");
    // For an HTTP error status, `error` carries the status line while the body stays available
    // beside it.
    EXPECT_EQ(boom.error, "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, PostCarriesOrderedHeadersAndBody) {
    server.Route("/api/login", Reply::Ok("{}"));
    const std::vector<HttpHeader> headers = {{"Authorization", "Bearer id-token"},
                                             {"Content-Type", "application/json"},
                                             {"Platform", "Android"},
                                             {"Version", "1.2.3"}};
    Await(client.Post(server.Url("/api/login"), "{\"a\":1}", headers, 10));
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, "{\"a\":1}");
    // The client may add headers of its own, such as Host, so only the four names sent here are
    // kept. Comparing the vectors then checks order as well as values.
    std::vector<HttpHeader> ours;
    for (const auto& h : seen[0].headers) {
        if (h.name == "Authorization" || h.name == "Content-Type" || h.name == "Platform" ||
            h.name == "Version") {
            ours.push_back(h);
        }
    }
    EXPECT_EQ(ours, headers);
}

TEST_F(HttpClientTest, NetworkFailuresResolveFlagged) {
    server.Route("/hang", Reply::Of(Reply::Kind::Hang));
    // The route never answers, so the limit of 0.2 seconds ends the request. That counts as a
    // network error and also as a time-out.
    const HttpResponse timeout = Await(client.Get(server.Url("/hang"), {}, 0.2));
    EXPECT_TRUE(timeout.isNetworkError());
    EXPECT_TRUE(timeout.isTimeout());

    // Nothing listens on this port, so the connection fails outright: a network error again, but
    // not a time-out.
    const HttpResponse refused =
        Await(client.Get("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/"));
    EXPECT_TRUE(refused.isNetworkError());
    EXPECT_FALSE(refused.isTimeout());
}

TEST_F(HttpClientTest, ARefusedSchemeIsRejectedAtOnce) {
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://h/"}) {
        const Promise<HttpResponse> p = client.Get(url);
        // Checked with no Poll in between: the promise is already rejected when Get returns.
        ASSERT_TRUE(p.IsRejected()) << url;
        const auto* e = AsException<HttpRequestException>(p.error());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->failure(), HttpFailure::InvalidRequest);
        EXPECT_FALSE(e->response().isNetworkError());
        EXPECT_THAT(e->Message(), HasSubstr("only http and https"));
    }
    EXPECT_EQ(client.pendingCount(), 0u);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, AReplyOverTheCapIsRejected) {
    Reply huge;
    huge.kind = Reply::Kind::Stream;
    // 64 MiB is eight times the cap of 8 MiB (8388608 bytes) that the error message is expected to
    // name, so the transfer has to be cut off partway.
    huge.streamBytes = 64 * 1024 * 1024;
    server.Route("/huge", huge);
    const Promise<HttpResponse> p = client.Get(server.Url("/huge"));
    ASSERT_TRUE(PollUntil(client, [&] { return Settled(p); }));
    ASSERT_TRUE(p.IsRejected());
    const auto* e = AsException<HttpRequestException>(p.error());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->failure(), HttpFailure::TooLarge);
    EXPECT_THAT(e->Message(), HasSubstr(std::to_string(8 * 1024 * 1024)));
}

TEST_F(HttpClientTest, CancelRejectsAtOnceAndNothingArrivesLater) {
    server.Route("/hang", Reply::Of(Reply::Kind::Hang));
    server.Route("/ok", Reply::Ok("ok"));
    const Promise<HttpResponse> hanging = client.Get(server.Url("/hang"));
    int handlerRuns = 0;
    // Both ends of the chain raise the same counter. Cancelling skips the Then handler and runs
    // the Catch handler, which gives 1; a reply delivered later would show up as a higher count.
    hanging.Then([&](const HttpResponse&) { ++handlerRuns; }).Catch([&] { ++handlerRuns; });
    // Waits until the server has seen the request, so Cancel aborts an exchange under way and not
    // one still to be sent.
    ASSERT_TRUE(PollUntil(client, [&] { return server.CountFor("/hang") == 1; }));

    EXPECT_TRUE(client.Cancel(hanging));
    ASSERT_TRUE(hanging.IsRejected());
    EXPECT_TRUE(IsException<OperationCanceledException>(hanging.error()));
    EXPECT_EQ(handlerRuns, 1);
    EXPECT_FALSE(client.Cancel(hanging));
    // A fresh promise is pending too, but this client did not send it, so no entry matches.
    EXPECT_FALSE(client.Cancel(Promise<HttpResponse>()));
    EXPECT_EQ(client.pendingCount(), 0u);
    EXPECT_EQ(client.transport().pendingCount(), 0u);

    // The client goes on working.
    EXPECT_EQ(Await(client.Get(server.Url("/ok"))).body, "ok");
    // The second request polled the same client again, and still nothing more reached the
    // cancelled chain.
    EXPECT_EQ(handlerRuns, 1);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsRequestsWithoutRunningHandlers) {
    server.Route("/hang", Reply::Of(Reply::Kind::Hang));
    int handlerRuns = 0;
    // Declared outside the inner scope so that its state can be checked after the client is gone.
    Promise<HttpResponse> kept;
    {
        HttpClient doomed;
        kept = doomed.Get(server.Url("/hang"));
        kept.Then([&] { ++handlerRuns; }).Catch([&] { ++handlerRuns; });
        doomed.Get(server.Url("/hang")).Then([&] { ++handlerRuns; });
        // Both requests must be in flight before the scope ends, or the destructor would have less
        // to drop.
        ASSERT_TRUE(PollUntil(doomed, [&] { return server.CountFor("/hang") == 2; }));
    }
    EXPECT_EQ(handlerRuns, 0);
    EXPECT_TRUE(kept.IsPending());
}

// Over the fake transport.
class HttpClientOnFakeTest : public ::testing::Test {
protected:
    HttpClientOnFakeTest() {
        auto fakeOwned = std::make_unique<FakeHttpTransport>();
        // The raw pointer is taken before ownership moves into the client. It dangles once a test
        // resets `client`.
        fake = fakeOwned.get();
        client = std::make_unique<HttpClient>(std::move(fakeOwned));
    }
    FakeHttpTransport* fake;
    std::unique_ptr<HttpClient> client;
};

TEST_F(HttpClientOnFakeTest, AHandlerMayDestroyTheClientWhileItPolls) {
    fake->EnqueueReply(HttpMethod::Get, "http://s/a", 200, "a");
    // This reply is ready as well, so the second promise can stay pending only because the first
    // handler ended the Poll.
    fake->EnqueueReply(HttpMethod::Get, "http://s/b", 200, "b");
    std::vector<std::string> seen;
    client->Get("http://s/a").Then([&](const HttpResponse& r) {
        seen.push_back(r.body);
        // Destroys the client, and the transport it owns, while that transport's Poll is still on
        // the stack.
        client.reset();
    });
    const Promise<HttpResponse> second = client->Get("http://s/b");
    second.Then([&](const HttpResponse& r) { seen.push_back(r.body); });
    // The call goes through a plain pointer, as `client` becomes null before Poll returns.
    HttpClient* raw = client.get();
    raw->Poll();
    EXPECT_EQ(client, nullptr);
    EXPECT_THAT(seen, ElementsAre("a"));
    EXPECT_TRUE(second.IsPending());
}

TEST_F(HttpClientOnFakeTest, AThrowingHandlerRejectsItsOwnChainOnly) {
    fake->SetFallback(HttpResponse::Reply(200, "x"));
    // `chain` is the promise made by Then, not the one Get returned. The throw rejects this
    // derived promise.
    const Promise<> chain =
        client->Get("http://s/1").Then([](const HttpResponse&) { throw FormatException("bad body"); });
    const Promise<HttpResponse> other = client->Get("http://s/2");
    client->Poll();
    ASSERT_TRUE(chain.IsRejected());
    EXPECT_TRUE(IsException<FormatException>(chain.error()));
    // The exception did not leave Poll, which went on to answer the second request.
    EXPECT_TRUE(other.IsResolved());
}

TEST_F(HttpClientOnFakeTest, CancelAllRejectsEveryPendingRequest) {
    const Promise<HttpResponse> a = client->Get("http://s/a");
    const Promise<HttpResponse> b = client->Post("http://s/b", "{}");
    // Set after both requests have started. Had CancelAll left them in the transport, the next
    // Poll would answer them with this reply.
    fake->SetFallback(HttpResponse::Reply(200, "late"));
    client->CancelAll();
    client->Poll();
    EXPECT_TRUE(IsException<OperationCanceledException>(a.error()));
    EXPECT_TRUE(IsException<OperationCanceledException>(b.error()));
    EXPECT_EQ(fake->cancelledCount(), 2u);
    EXPECT_EQ(client->pendingCount(), 0u);
}

TEST_F(HttpClientOnFakeTest, ATransportFailureOtherThanTheNetworkRejects) {
    // Two failures in one Poll take different paths: Failed rejects, while Network resolves with a
    // flagged reply.
    fake->Enqueue(HttpMethod::Get, "http://s/loop",
                  HttpResponse::Failure(HttpFailure::Failed, "too many redirects"));
    fake->Enqueue(HttpMethod::Get, "http://s/down", HttpResponse::Failure(HttpFailure::Network, "reset"));
    const Promise<HttpResponse> loop = client->Get("http://s/loop");
    const Promise<HttpResponse> down = client->Get("http://s/down");
    client->Poll();
    ASSERT_TRUE(loop.IsRejected());
    // The canned failure was given no address, so the one seen here is the requested address,
    // filled in on the way and kept in the exception.
    EXPECT_EQ(AsException<HttpRequestException>(loop.error())->response().url, "http://s/loop");
    ASSERT_TRUE(down.IsResolved());
    EXPECT_TRUE(down.value().isNetworkError());
}

}  // namespace
}  // namespace Tovu::Engine
