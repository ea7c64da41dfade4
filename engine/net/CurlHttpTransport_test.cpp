/*
 * Runs the curl transport against a loopback server and compares two records of each exchange: the
 * response the caller got and the requests the server saw. A test routes targets to replies,
 * starts a request and polls until the completion has stored its response. Plain exchanges go
 * through the fixture's helpers, while the tests on waiting, cancelling and lifetime call Start,
 * Wait and Poll themselves because the order of those calls is what they check. Requests refused
 * before the network need no server, so there a single Poll is enough.
 */
#include "engine/net/CurlHttpTransport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/device/Console.h"
#include "engine/net/LoopbackHttpServer.h"
#include "engine/net/NetTestSupport.h"

namespace Tovu::Engine {
namespace {

using Reply = LoopbackHttpServer::Reply;
using NetTest::PollUntil;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// GoogleTest builds a new fixture for each test, so routes, recorded requests and connections kept
// open do not carry over from one test to the next.
class CurlHttpTransportTest : public ::testing::Test {
protected:
    // Sends one request and polls until its completion ran.
    HttpResponse Exchange(HttpRequest request) {
        // An empty optional means "not completed yet", which a default HttpResponse could not
        // express; the poll loop below uses it as its stop condition.
        std::optional<HttpResponse> result;
        transport.Start(std::move(request), [&](HttpResponse r) { result = std::move(r); });
        EXPECT_TRUE(PollUntil(transport, [&] { return result.has_value(); }));
        // If polling gave up, the expectation above has already failed the test; the default
        // response lets the caller's own checks go on without reading an empty optional.
        return result.value_or(HttpResponse{});
    }
    // The timeout is in seconds and may be a fraction, such as the 0.2 used for the silent server.
    HttpResponse Get(const std::string& url, double timeout = 0) {
        HttpRequest request;
        request.url = url;
        request.timeoutSeconds = timeout;
        return Exchange(std::move(request));
    }

    // Header names of a recorded request that the test set (curl adds Host, Accept and the like around them).
    static std::vector<HttpHeader> Only(const std::vector<HttpHeader>& all,
                                        const std::vector<std::string>& names) {
        // The outer loop walks the recorded headers, so the result keeps the order they were sent
        // in, not the order of `names`, and a header sent twice is picked twice. The order and
        // duplicate checks below depend on both.
        std::vector<HttpHeader> picked;
        for (const auto& h : all) {
            for (const auto& n : names) {
                if (h.name == n) {
                    picked.push_back(h);
                }
            }
        }
        return picked;
    }

    // Members are destroyed in reverse order, so the transport goes first and drops its
    // connections while the server still exists.
    LoopbackHttpServer server;
    CurlHttpTransport transport;
};

TEST_F(CurlHttpTransportTest, GetSendsHeadersInOrderAndReadsStatusAndHeadersBack) {
    // X-Multi comes in two spellings to show that lookups ignore case and that repeated headers
    // are gathered in the order they arrived.
    server.Route("/hello?x=1", Reply::Ok("hi there", {{"Version-Status", "2"},
                                                      {"X-Multi", "a"},
                                                      {"x-multi", "b"},
                                                      {"Server-Time", "2024-01-01T00:00:00Z"}}));
    HttpRequest request;
    request.url = server.Url("/hello?x=1");
    // The names are deliberately not in alphabetical order, so a transport that sorted them would
    // fail. The empty value is an edge case of its own: curl takes "Name:" with nothing after it
    // as an order to leave the header out, so an empty header must be handed over in another form
    // to be sent at all.
    request.Header("Zeta", "1")
        .Header("Authorization", "Bearer secret")
        .Header("Alpha", "2")
        .Header("Empty", "");

    const HttpResponse r = Exchange(request);

    ASSERT_TRUE(r.hasReply()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hi there");
    EXPECT_EQ(r.error, "");
    // The response carries the address that answered; with no redirect that is the requested one.
    // The redirect test shows the other case.
    EXPECT_EQ(r.url, server.Url("/hello?x=1"));
    EXPECT_FALSE(r.isNetworkError());
    EXPECT_EQ(r.GetHeader("version-status"), "2");
    EXPECT_EQ(r.GetHeader("SERVER-TIME"), "2024-01-01T00:00:00Z");
    EXPECT_THAT(r.GetHeaderValues("X-MULTI"), ElementsAre("a", "b"));
    EXPECT_EQ(r.GetHeader("Missing"), std::nullopt);

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/hello?x=1");
    EXPECT_THAT(Only(seen[0].headers, {"Zeta", "Authorization", "Alpha", "Empty"}),
                ElementsAre(HttpHeader{"Zeta", "1"}, HttpHeader{"Authorization", "Bearer secret"},
                            HttpHeader{"Alpha", "2"}, HttpHeader{"Empty", ""}));
}

TEST_F(CurlHttpTransportTest, PostSendsBodyAndOnlyTheContentTypeGiven) {
    server.Route("/api/spin", Reply::Ok("{\"ok\":true}"));
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = server.Url("/api/spin");
    request.Header("Content-Type", "application/json").Header("Platform", "android");
    // Big enough that curl would otherwise ask for 100-continue and wait for it.
    request.body = "{\"bet\":1,\"pad\":\"" + std::string(2 * 1024 * 1024, 'p') + "\"}";
    const std::string body = request.body;

    const HttpResponse r = Exchange(request);

    ASSERT_EQ(r.status, 200) << r.error;
    EXPECT_EQ(r.body, "{\"ok\":true}");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, body);
    // curl adds a form content type to posted data by itself when none is given. Matching the
    // exact list proves the JSON type went out once, with no second one beside it.
    EXPECT_THAT(
        Only(seen[0].headers, {"Content-Type", "Platform"}),
        ElementsAre(HttpHeader{"Content-Type", "application/json"}, HttpHeader{"Platform", "android"}));
    // ElementsAre() without arguments matches only an empty list, so no Expect header went out
    // with the 2 MiB body.
    EXPECT_THAT(Only(seen[0].headers, {"Expect"}), ElementsAre());
}

TEST_F(CurlHttpTransportTest, EveryMethodGoesOutAsItself) {
    // One row per method and body combination. GET appears only without a body, because a GET with
    // one is refused as an invalid request.
    struct Case {
        HttpMethod method;
        const char* name;
        std::string body;
    };
    const Case cases[] = {{HttpMethod::Get, "GET", ""},       {HttpMethod::Post, "POST", ""},
                          {HttpMethod::Post, "POST", "a=b"},  {HttpMethod::Put, "PUT", "{\"x\":1}"},
                          {HttpMethod::Delete, "DELETE", ""}, {HttpMethod::Delete, "DELETE", "why"}};
    server.Route("/m", Reply::Ok("done"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " body=" + c.body);
        HttpRequest request;
        request.method = c.method;
        request.url = server.Url("/m");
        request.body = c.body;
        // The server's record grows over the whole loop, so each case checks that it grew by
        // exactly one and then reads the last entry as its own.
        const auto before = server.requests().size();
        const HttpResponse r = Exchange(request);
        EXPECT_EQ(r.status, 200) << r.error;
        const auto seen = server.requests();
        ASSERT_EQ(seen.size(), before + 1);
        EXPECT_EQ(seen.back().method, c.name);
        EXPECT_EQ(seen.back().body, c.body);
        // No made-up form content type on a body we did not label.
        EXPECT_THAT(Only(seen.back().headers, {"Content-Type"}), ElementsAre());
    }
}

TEST_F(CurlHttpTransportTest, AnHttpErrorStatusIsAReplyWithTheStatusLineAsErrorText) {
    server.Route("/nope", Reply::Status(403, "Forbidden", "{\"errorCode\":7}"));
    const HttpResponse r = Get(server.Url("/nope"));
    // A 403 still counts as a reply, so its status and body stay readable. Only the error text
    // differs in kind from a success: it holds the status line, where a 200 leaves it empty.
    EXPECT_TRUE(r.hasReply());
    EXPECT_FALSE(r.isNetworkError());
    EXPECT_TRUE(r.isHttpError());
    EXPECT_EQ(r.status, 403);
    EXPECT_EQ(r.body, "{\"errorCode\":7}");
    EXPECT_EQ(r.error, "HTTP/1.1 403 Forbidden");
}

TEST_F(CurlHttpTransportTest, ATimeOutIsANetworkErrorFlaggedAsTimeout) {
    server.Route("/slow", Reply::Of(Reply::Kind::Hang));
    // The server never answers this route, so the 0.2 second limit is what ends the request.
    const HttpResponse r = Get(server.Url("/slow"), 0.2);
    EXPECT_TRUE(r.isNetworkError());
    // A timeout is a kind of network error, so both flags are set, and the status stays 0 because
    // no reply arrived.
    EXPECT_TRUE(r.isTimeout());
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.url, server.Url("/slow"));
}

TEST_F(CurlHttpTransportTest, FailuresWithoutAReplyAreNetworkErrorsButNotTimeouts) {
    // The connection is reset after 1000 of the 100000 body bytes, when part of the reply may
    // already have been received. The caller must still see status 0 and an empty body, as if
    // nothing had come.
    Reply reset;
    reset.kind = Reply::Kind::ResetMidBody;
    reset.body = std::string(100000, 'b');
    reset.resetAfter = 1000;
    server.Route("/reset", reset);
    server.Route("/close", Reply::Of(Reply::Kind::CloseWithoutReply));
    server.Route("/tls", Reply::Ok("plain text only"));

    // Each row breaks at a different stage: connecting, reading the body, waiting for the reply,
    // and the TLS handshake, where the server's plain HTTP port is addressed as https.
    const std::pair<const char*, std::string> cases[] = {
        {"connection refused", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/x"},
        {"reset mid-body", server.Url("/reset")},
        {"closed without a reply", server.Url("/close")},
        {"TLS handshake with a plain server", "https://127.0.0.1:" + std::to_string(server.port()) + "/tls"},
    };
    for (const auto& [what, url] : cases) {
        SCOPED_TRACE(what);
        // The 10 seconds are only an upper bound. Each failure has to show up before it, since
        // running into the limit would set the timeout flag that is expected to be false.
        const HttpResponse r = Get(url, 10);
        EXPECT_EQ(r.failure, HttpFailure::Network) << r.error;
        EXPECT_TRUE(r.isNetworkError());
        EXPECT_FALSE(r.isTimeout());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.body, "");  // never a partial body
        EXPECT_FALSE(r.error.empty());
    }
}

// A server that acts on a request and dies before it answers: curl would quietly send the request again on
// a new connection when the dead one was reused, and a spin would be played twice.
TEST_F(CurlHttpTransportTest, ARequestWithABodyIsNeverSentTwiceWhenItsReusedConnectionDiesUnanswered) {
    server.Route("/warm", Reply::Ok("{}"));
    server.Route("/spin", Reply::Of(Reply::Kind::CloseWithoutReply));
    auto post = [&](const std::string& target) {
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = server.Url(target);
        request.body = "{\"multiplier\":1}";
        request.timeoutSeconds = 10;
        return Exchange(std::move(request));
    };
    ASSERT_EQ(post("/warm").status, 200);  // leaves a connection to reuse

    // This goes to the same host and port as the request before, so it can take over the
    // connection left open. The server records it and closes without a reply; a silent second
    // attempt would raise the count for /spin from 1 to 2.
    const HttpResponse r = post("/spin");

    EXPECT_EQ(r.failure, HttpFailure::Network) << r.error;
    EXPECT_EQ(server.CountFor("/spin"), 1u);
}

TEST_F(CurlHttpTransportTest, ARedirectThatKeepsTheMethodSendsTheBodyAgain) {
    // Status 307 obliges the client to repeat the same method and body at the new address, while
    // after a 301 or 302 clients commonly turn a POST into a GET.
    Reply moved = Reply::Status(307, "Temporary Redirect");
    moved.headers.push_back(HttpHeader{"Location", server.Url("/there")});
    server.Route("/here", moved);
    server.Route("/there", Reply::Ok("done"));
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = server.Url("/here");
    request.body = "payload";

    const HttpResponse r = Exchange(request);

    ASSERT_EQ(r.status, 200) << r.error;
    const auto seen = server.requests();
    // One entry for /here and one for /there. The second must carry the full payload again, so the
    // body has to stay available after it was first sent.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].target, "/there");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].body, "payload");
}

TEST_F(CurlHttpTransportTest, OnlyHttpAndHttpsAreFetchedAndRefusalsCompleteOnPoll) {
    // The list mixes schemes that curl itself can speak, such as ftp, file, gopher and dict, with
    // a scheme that is no transfer protocol, an address with no scheme, and an http address with a
    // single slash.
    const char* urls[] = {"ftp://127.0.0.1/file", "file:///etc/passwd", "gopher://127.0.0.1:70/",
                          "javascript:alert(1)",  "127.0.0.1/x",        "HTTP:/nohost",
                          "dict://127.0.0.1/"};
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        bool ran = false;
        HttpResponse result;
        HttpRequest request;
        request.url = url;
        transport.Start(request, [&](HttpResponse r) {
            ran = true;
            result = std::move(r);
        });
        EXPECT_FALSE(ran) << "a completion never runs inside Start";
        // One Poll is enough, because a refusal waits for nothing on the network.
        transport.Poll();
        ASSERT_TRUE(ran);
        EXPECT_EQ(result.failure, HttpFailure::InvalidRequest);
        EXPECT_FALSE(result.isNetworkError());
        EXPECT_THAT(result.error, HasSubstr("only http and https"));
        // The refused address comes back exactly as it was given, so the caller can tell which
        // request failed.
        EXPECT_EQ(result.url, url);
    }
    EXPECT_TRUE(server.requests().empty());
    // Upper-case schemes are still http.
    server.Route("/up", Reply::Ok("up"));
    EXPECT_EQ(Get("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/up").body, "up");
}

TEST_F(CurlHttpTransportTest, RequestsThatWouldSmuggleHeadersAreRefused) {
    // Each row breaks one rule: a line break in the value (CR LF, then a bare LF), a space in the
    // name, an empty name, a colon in the name. A line break matters most, as the text after it
    // would go out as a header line of its own.
    const std::vector<HttpHeader> bad[] = {
        {{"X-Token", "abc\r\nX-Injected: 1"}},
        {{"X-Token", "abc\nevil"}},
        {{"Bad Name", "v"}},
        {{"", "v"}},
        {{"X:Colon", "v"}},
    };
    for (const auto& headers : bad) {
        HttpRequest request;
        request.url = server.Url("/x");
        request.headers = headers;
        const HttpResponse r = Exchange(request);
        EXPECT_EQ(r.failure, HttpFailure::InvalidRequest) << headers[0].name;
    }
    // The method is left at its default, GET, for which a body is refused as well.
    HttpRequest getWithBody;
    getWithBody.url = server.Url("/x");
    getWithBody.body = "b";
    EXPECT_EQ(Exchange(getWithBody).failure, HttpFailure::InvalidRequest);
    // Covers the header cases and the GET with a body together: none of them reached the server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CurlHttpTransportTest, RepliesOverTheSizeCapAreCutOffAsTooLarge) {
    // A second transport with a 1 MiB cap; the fixture's own keeps the default, which the last
    // line of the test checks to be 8 MiB.
    CurlHttpTransportOptions options;
    options.maxResponseBytes = 1024 * 1024;
    CurlHttpTransport small(options);
    Reply known;
    // The reply announces its 64 MiB in Content-Length, so it can be rejected on the announced
    // size, before the body is read.
    known.kind = Reply::Kind::Stream;
    known.streamBytes = 64 * 1024 * 1024;
    server.Route("/known", known);
    Reply unknown = known;
    unknown.streamContentLength = false;  // body ends at close: only counting bytes can stop it
    server.Route("/unknown", unknown);
    // Copied from `known`, so its length is announced too, but at exactly the cap: 1048576 bytes
    // against a limit of 1048576.
    Reply fits = known;
    fits.streamBytes = 1024 * 1024;
    server.Route("/fits", fits);

    // A cap of 0 leaves the transport's limit in force; another value is the request's own limit.
    auto fetch = [&](const std::string& target, std::size_t cap) {
        HttpRequest request;
        request.url = server.Url(target);
        request.maxResponseBytes = cap;
        std::optional<HttpResponse> result;
        small.Start(request, [&](HttpResponse r) { result = std::move(r); });
        EXPECT_TRUE(PollUntil(small, [&] { return result.has_value(); }));
        return result.value_or(HttpResponse{});
    };

    for (const char* target : {"/known", "/unknown"}) {
        SCOPED_TRACE(target);
        const HttpResponse r = fetch(target, 0);
        EXPECT_EQ(r.failure, HttpFailure::TooLarge);
        EXPECT_FALSE(r.isNetworkError());
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.body.empty());
        // The error names the limit that was hit, in bytes: 1024 * 1024 = 1048576.
        EXPECT_THAT(r.error, HasSubstr("1048576"));
    }
    EXPECT_EQ(fetch("/fits", 0).body.size(), 1024u * 1024u) << "a body exactly at the cap is accepted";
    EXPECT_EQ(fetch("/fits", 1000).failure, HttpFailure::TooLarge) << "a request may lower the cap";
    EXPECT_EQ(transport.options().maxResponseBytes, 8u * 1024 * 1024);
}

TEST_F(CurlHttpTransportTest, RedirectsAreFollowedOnlyToHttp) {
    server.Route("/old", Reply::Redirect("/new"));
    server.Route("/new", Reply::Ok("moved here"));
    server.Route("/to-ftp", Reply::Redirect("ftp://127.0.0.1/x"));
    server.Route("/to-file", Reply::Redirect("file:///etc/passwd"));

    const HttpResponse moved = Get(server.Url("/old"));
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, "moved here");
    // After a redirect the response carries the final address, not the one requested.
    EXPECT_EQ(moved.url, server.Url("/new"));

    for (const char* target : {"/to-ftp", "/to-file"}) {
        const HttpResponse r = Get(server.Url(target));
        // A refused redirect gets its own failure kind. It is not InvalidRequest, since the
        // address given was good, and not a network error, since the server did answer.
        EXPECT_EQ(r.failure, HttpFailure::Failed) << target << ": " << r.error;
        EXPECT_FALSE(r.isNetworkError());
    }
}

TEST_F(CurlHttpTransportTest, CancelDropsTheRequestAndItsCompletion) {
    server.Route("/hang", Reply::Of(Reply::Kind::Hang));
    server.Route("/quick", Reply::Ok("quick"));
    bool cancelledRan = false;
    std::optional<HttpResponse> other;
    HttpRequest hang;
    hang.url = server.Url("/hang");
    const HttpRequestId id = transport.Start(hang, [&](HttpResponse) { cancelledRan = true; });
    HttpRequest quick;
    quick.url = server.Url("/quick");
    transport.Start(quick, [&](HttpResponse r) { other = std::move(r); });
    // Waits until the server has the hanging request, so that Cancel meets a transfer in progress
    // and not one still connecting.
    ASSERT_TRUE(PollUntil(transport, [&] { return server.CountFor("/hang") == 1; }));

    // The quick reply may or may not have been handed out during the polls above, so the expected
    // count depends on it: 1 when only the hanging request is left, 2 when both are.
    EXPECT_EQ(transport.pendingCount(), other ? 1u : 2u);
    EXPECT_TRUE(transport.Cancel(id));
    // Cancel returns true only for a request it removed; an id cancelled before and one never
    // handed out both give false.
    EXPECT_FALSE(transport.Cancel(id));
    EXPECT_FALSE(transport.Cancel(9999));
    ASSERT_TRUE(PollUntil(transport, [&] { return other.has_value(); }));
    EXPECT_EQ(other->body, "quick");
    EXPECT_FALSE(cancelledRan);
    EXPECT_EQ(transport.pendingCount(), 0u);
}

TEST_F(CurlHttpTransportTest, DestroyingTheTransportWithRequestsInFlightRunsNoCompletion) {
    server.Route("/hang", Reply::Of(Reply::Kind::Hang));
    int completions = 0;
    {
        CurlHttpTransport doomed;
        for (int i = 0; i < 3; ++i) {
            HttpRequest request;
            request.url = server.Url("/hang");
            doomed.Start(request, [&](HttpResponse) { ++completions; });
        }
        HttpRequest refused;
        refused.url = "ftp://x/";
        doomed.Start(refused, [&](HttpResponse) { ++completions; });
        ASSERT_TRUE(PollUntil(doomed, [&] { return server.CountFor("/hang") == 3; }));
        // The refusal was delivered by that first poll; the three hanging ones are still in flight.
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(doomed.pendingCount(), 3u);
    }
    // Still 1 after the destructor ran: the three requests in flight were dropped without a
    // completion.
    EXPECT_EQ(completions, 1);
}

TEST_F(CurlHttpTransportTest, ACompletionMayDestroyTheTransportMidPoll) {
    server.Route("/a", Reply::Ok("a"));
    auto owned = std::make_unique<CurlHttpTransport>();
    int completions = 0;
    for (int i = 0; i < 4; ++i) {
        HttpRequest request;
        // Requests 0 and 2 go to the server, 1 and 3 are refused. The refusals are ready at the
        // first Poll, which makes sure a completion runs in it.
        request.url = i % 2 == 0 ? server.Url("/a") : "ftp://x/";
        owned->Start(request, [&](HttpResponse) {
            ++completions;
            // Destroys the transport while its Poll is still on the call stack, so Poll must not
            // touch any member once this completion has returned.
            owned.reset();
        });
    }
    CurlHttpTransport* raw = owned.get();
    raw->Poll(0);  // the first refusal's completion destroys the transport; nothing after it may run
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(completions, 1);
}

TEST_F(CurlHttpTransportTest, ACompletionMayStartAndCancelRequests) {
    server.Route("/first", Reply::Ok("1"));
    server.Route("/second", Reply::Ok("2"));
    std::vector<std::string> bodies;
    HttpRequest first;
    first.url = server.Url("/first");
    HttpRequest refused;
    refused.url = "ftp://x/";
    // Captured by reference and filled in only after the refused request was started. That order
    // works because completions never run inside Start: by the time Poll runs the lambda, the id
    // is set.
    HttpRequestId victim = 0;
    transport.Start(refused, [&](HttpResponse) {
        transport.Cancel(victim);
        HttpRequest second;
        second.url = server.Url("/second");
        transport.Start(second, [&](HttpResponse r) { bodies.push_back(r.body); });
    });
    victim = transport.Start(first, [&](HttpResponse r) { bodies.push_back("victim " + r.body); });
    // The follow-up request is started inside the completion, so the count cannot be seen at 0
    // between the two; it gets there only once the second reply has been handed out.
    ASSERT_TRUE(PollUntil(transport, [&] { return transport.pendingCount() == 0; }));
    EXPECT_THAT(bodies, ElementsAre("2"));
}

TEST_F(CurlHttpTransportTest, AThrowingCompletionIsReportedAndOthersStillRun) {
    RecordingConsoleSink sink;
    std::vector<std::string> reported;
    // Listens for exceptions that escape a completion, which are reported here and do not come out
    // of Poll.
    const DelegateKey key =
        Console::UnhandledException().Add([&](const std::exception_ptr& e, const std::string& where) {
            reported.push_back(where + ": " + DescribeException(e));
        });
    bool secondRan = false;
    HttpRequest refused;
    refused.url = "ftp://x/";
    // Both requests are refused, so both completions are due in the same Poll, and the first one
    // throws before the second has run.
    transport.Start(refused, [](HttpResponse) { throw ArgumentException("bad reply handler"); });
    transport.Start(refused, [&](HttpResponse) { secondRan = true; });
    transport.Poll();
    // Removed before the assertions, because the handler refers to locals of this test and a
    // failing ASSERT returns from the function at once.
    Console::UnhandledException().Remove(key);
    EXPECT_TRUE(secondRan);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_THAT(reported[0], HasSubstr("bad reply handler"));
}

// The frame loop's wait between frames: it carries transfers on and returns when a completion is ready, at
// its time-out, or at once when nothing is on the network; completions still run only in Poll.
TEST_F(CurlHttpTransportTest, WaitReturnsWhenATransferEndsAndLeavesItsCompletionToPoll) {
    server.Route("/ok", Reply::Ok("fine"));
    // The order matters: the first row opens the connection that the second can reuse, and the
    // third ends in a failure, which must wake Wait just as a reply does.
    const std::pair<const char*, std::string> cases[] = {
        {"a reply on a new connection", server.Url("/ok")},
        {"a reply on the connection kept open", server.Url("/ok")},
        {"a refused connection",
         "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/"},
    };
    for (const auto& [what, url] : cases) {
        SCOPED_TRACE(what);
        std::optional<HttpResponse> result;
        HttpRequest request;
        request.url = url;
        transport.Start(request, [&](HttpResponse r) { result = std::move(r); });
        // A minute is the time-out; a ready socket ends the wait long before.
        ASSERT_TRUE(transport.Wait(60 * 1000));
        // Wait has reported a finished transfer, yet the request still counts as pending, because
        // only Poll runs the completion and takes it off the count.
        EXPECT_FALSE(result.has_value());
        EXPECT_EQ(transport.pendingCount(), 1u);
        transport.Poll(0);
        ASSERT_TRUE(result.has_value());
        // The expected value comes from the row: true for the two /ok addresses, false for the
        // refused connection.
        EXPECT_EQ(result->hasReply(), url == server.Url("/ok")) << result->error;
        EXPECT_EQ(transport.pendingCount(), 0u);
    }
}

TEST_F(CurlHttpTransportTest, WaitReturnsAtOnceWithNothingOnTheNetworkOrACompletionAlreadyReady) {
    // False means there is nothing to hand out. The one-minute timeout is there to expose a Wait
    // that sleeps with nothing to wait for.
    EXPECT_FALSE(transport.Wait(60 * 1000));
    // A request refused before the network is ready at once; Poll hands it out.
    bool ran = false;
    HttpRequest refused;
    refused.url = "ftp://127.0.0.1/file";
    transport.Start(refused, [&](HttpResponse) { ran = true; });
    EXPECT_TRUE(transport.Wait(60 * 1000));
    // Asked twice on purpose: Wait only tells that a completion is ready and does not use it up,
    // so the answer stays true until Poll has run it.
    EXPECT_TRUE(transport.Wait(60 * 1000));
    EXPECT_FALSE(ran);
    transport.Poll(0);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(transport.Wait(60 * 1000));
}

TEST_F(CurlHttpTransportTest, WaitTimesOutOnASilentServerAndACancelAfterItsEndIsStillHonoured) {
    server.Route("/hang", Reply::Of(Reply::Kind::Hang));
    server.Route("/ok", Reply::Ok("fine"));
    int runs = 0;
    HttpRequest hang;
    hang.url = server.Url("/hang");
    const HttpRequestId hanging = transport.Start(hang, [&](HttpResponse) { ++runs; });
    // The hanging request is on the network, so Wait stays for its 30 ms and returns false, with
    // the request still pending.
    EXPECT_FALSE(transport.Wait(30));
    EXPECT_EQ(runs, 0);

    HttpRequest ok;
    ok.url = server.Url("/ok");
    const HttpRequestId done = transport.Start(ok, [&](HttpResponse) { ++runs; });
    // The finished request ends the wait although the other one is still silent.
    ASSERT_TRUE(transport.Wait(60 * 1000));
    // Ended, not yet handed out: cancelling it still drops its completion.
    EXPECT_TRUE(transport.Cancel(done));
    EXPECT_TRUE(transport.Cancel(hanging));
    // With both requests cancelled nothing is on the network or ready, so this returns at once in
    // spite of the long timeout.
    EXPECT_FALSE(transport.Wait(60 * 1000));
    transport.Poll(0);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(transport.pendingCount(), 0u);
}

}  // namespace
}  // namespace Tovu::Engine
