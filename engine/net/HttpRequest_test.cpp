/*
 * Checks which addresses and headers a request may carry, and how a response answers questions
 * about its headers and its outcome. Everything runs on values built in memory, so no transport or
 * server takes part. The request tests use a table of addresses and then one request edited step
 * by step; the response tests build their objects through the Reply and Failure factories.
 */
#include "engine/net/HttpRequest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/net/HttpResponse.h"

namespace Tovu::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(HttpUrlTest, OnlyHttpAndHttpsWithAHostAreFetchable) {
    struct Case {
        const char* url;
        bool fetchable;
        const char* scheme;
    };
    const Case cases[] = {
        {"http://example.com/a", true, "http"},
        {"https://example.com", true, "https"},
        {"HTTPS://Example.com/x?y=1", true, "https"},
        {"ftp://example.com/f", false, "ftp"},
        {"file:///etc/passwd", false, "file"},
        {"javascript:alert(1)", false, "javascript"},
        {"data:image/png;base64,AAAA", false, "data"},
        {"mailto:someone@example.com", false, "mailto"},
        {"http:/one-slash", false, "http"},
        {"http://", false, "http"},
        {"http:///path-only", false, "http"},
        {"https+evil://x", false, "https+evil"},
        {"example.com/path", false, ""},
        {"//example.com/x", false, ""},
        {"", false, ""},
        {"1http://x", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsHttpUrl(c.url), c.fetchable) << c.url;
        EXPECT_EQ(UrlScheme(c.url), c.scheme) << c.url;
    }
}

TEST(HttpUrlTest, ValidationNamesTheReasonWithoutEchoingTheAddress) {
    HttpRequest request;
    request.url = "ftp://host/file?token=secret";
    const std::string why = ValidateHttpRequest(request);
    EXPECT_THAT(why, HasSubstr("\"ftp\""));
    EXPECT_THAT(why, ::testing::Not(HasSubstr("secret")));

    request.url = "http://host/a b";
    EXPECT_THAT(ValidateHttpRequest(request), HasSubstr("space"));
    request.url = "http://host/ok";
    EXPECT_EQ(ValidateHttpRequest(request), "");
    // An empty value is allowed; only an empty name is refused.
    request.Header("Content-Type", "application/json").Header("X-Empty", "");
    EXPECT_EQ(ValidateHttpRequest(request), "");
    // On the wire the CR LF would end this header and start a second one, so the whole request has
    // to be refused.
    request.Header("Authorization", "Bearer a\r\nX-Evil: 1");
    EXPECT_THAT(ValidateHttpRequest(request), HasSubstr("line break"));
}

TEST(HttpResponseTest, HeaderLookupIgnoresLetterCaseAndKeepsEveryValue) {
    const HttpResponse r =
        HttpResponse::Reply(200, "b", {{"Set-Cookie", "a=1"}, {"Server-Time", "t"}, {"set-cookie", "b=2"}});
    EXPECT_EQ(r.GetHeader("SET-COOKIE"), "a=1");
    EXPECT_THAT(r.GetHeaderValues("Set-cookie"), ElementsAre("a=1", "b=2"));
    EXPECT_TRUE(r.HasHeader("server-time"));
    // "Server" is a prefix of the stored "Server-Time"; a match here would mean names are not
    // compared in full.
    EXPECT_FALSE(r.HasHeader("Server"));
    EXPECT_THAT(r.GetHeaderValues("nope"), ElementsAre());
}

TEST(HttpResponseTest, FlagsFollowTheOutcome) {
    const HttpResponse ok = HttpResponse::Reply(204, "");
    EXPECT_TRUE(ok.hasReply());
    EXPECT_TRUE(ok.isSuccess());
    EXPECT_FALSE(ok.isHttpError());
    EXPECT_EQ(ok.error, "");

    const HttpResponse missing = HttpResponse::Reply(404, "gone");
    EXPECT_TRUE(missing.hasReply());
    EXPECT_TRUE(missing.isHttpError());
    EXPECT_FALSE(missing.isNetworkError());
    EXPECT_EQ(missing.error, "HTTP/1.1 404 Not Found");

    const HttpResponse timeout = HttpResponse::Failure(HttpFailure::Timeout, "timed out");
    EXPECT_TRUE(timeout.isNetworkError());
    EXPECT_TRUE(timeout.isTimeout());
    EXPECT_FALSE(timeout.hasReply());
    EXPECT_FALSE(timeout.isHttpError());

    // A reply over the cap is neither a network error nor a reply, so code that tests only those
    // two flags must still handle this third outcome.
    const HttpResponse tooLarge = HttpResponse::Failure(HttpFailure::TooLarge, "big");
    EXPECT_FALSE(tooLarge.isNetworkError());
    EXPECT_FALSE(tooLarge.hasReply());
    EXPECT_FALSE(tooLarge.isSuccess());
}

}  // namespace
}  // namespace Tovu::Engine
