/*
 * Runs the static web calls against a fake transport instead of a server. A fixture test queues a
 * reply for a method and address, makes the call, checks the request that went out and then ticks
 * the harness, which polls the client and runs the callbacks. Results and errors gather in the
 * fixture's lists, so checks on replies come after the tick. The client and decoder are static
 * state of the class under test: the fixture installs them before each test and clears them after
 * it.
 */
#include "server/web/WebRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpPolling.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Utils {
namespace {

using Engine::HttpMethod;

// Two-by-one pictures as "W H" followed by the RGBA bytes.
class TinyDecoder : public Engine::IImageDecoder {
public:
    Engine::DecodedImage Decode(std::string_view bytes, const Engine::ImageDecodeLimits&) const override {
        // Ten bytes pass: two size digits and 2 * 1 pixels of four bytes each. "21RGBARGBA" is
        // accepted, while "garbage" has seven bytes and throws, which gives the image test its
        // decoding failure.
        if (bytes.size() != 2 + 8 || bytes[0] != '2' || bytes[1] != '1') {
            throw std::runtime_error("not a picture");
        }
        Engine::DecodedImage image;
        image.width = 2;
        image.height = 1;
        image.pixels.assign(bytes.begin() + 2, bytes.end());
        return image;
    }
};

class WebRequestTest : public ::testing::Test {
protected:
    WebRequestTest() {
        auto transport = std::make_unique<Engine::FakeHttpTransport>();
        // Taken before the move empties `transport`. The raw pointer is good only while the client
        // keeps the transport alive.
        fake = transport.get();
        client = std::make_unique<Engine::HttpClient>(std::move(transport));
        // Ties the client to the engine's frame, so that h.Tick() delivers the replies. The id is
        // kept because the destructor needs it to remove the handler.
        polling = Engine::InstallHttpPolling(h.engine(), *client);
        WebRequest::Configure(client.get(), &decoder);
    }
    ~WebRequestTest() override {
        // Both steps must come before the members are destroyed: the static configuration and the
        // engine's handler would otherwise still point at a client that is gone.
        WebRequest::Configure(nullptr, nullptr);
        h.engine().RemovePhaseHandler(polling);
    }

    WebRequest::ErrorCallback RecordError() {
        // Sorts a failure by its dynamic type, which works because the exception arrives by
        // reference. The text is kept for each failure, the status only for an HTTP error, and
        // network failures are counted. The lambda holds `this`, so it must not outlive the
        // fixture.
        return [this](const ::WebRequestException& e) {
            errors.push_back(e.ErrorMessage());
            if (const auto* http = dynamic_cast<const HttpWebRequestException*>(&e)) {
                httpCodes.push_back(http->ResponseCode);
            }
            if (dynamic_cast<const NetworkWebRequestException*>(&e) != nullptr) {
                ++networkErrors;
            }
        };
    }

    Engine::EngineHarness h;
    TinyDecoder decoder;
    Engine::FakeHttpTransport* fake = nullptr;
    std::unique_ptr<Engine::HttpClient> client;
    Engine::Engine::HandlerId polling{};
    std::vector<std::string> results;
    std::vector<std::string> errors;
    std::vector<long long> httpCodes;
    int networkErrors = 0;
};

TEST(WebRequestQuery, AppendsEscapedParametersInOrder) {
    struct Case {
        std::optional<WebRequest::StringMap> params;
        const char* out;
    };
    // No list leaves the address alone; a filled one ends in "&". Entries keep the caller's order,
    // so b before a stays that way. "x&admin=1" becomes "x%26admin%3D1", one value and not a
    // second parameter, and the two UTF-8 bytes D7 A9 are escaped one by one. The last row holds
    // characters that pass untouched.
    const Case cases[] = {
        {std::nullopt, "https://x.test/p"},
        {WebRequest::StringMap{{"a", "1"}, {"b", "2"}}, "https://x.test/p?a=1&b=2&"},
        {WebRequest::StringMap{{"b", "2"}, {"a", "1"}}, "https://x.test/p?b=2&a=1&"},
        {WebRequest::StringMap{{"q", "x&admin=1"}}, "https://x.test/p?q=x%26admin%3D1&"},
        {WebRequest::StringMap{{"name", "Ann Lee/#?"}}, "https://x.test/p?name=Ann%20Lee%2F%23%3F&"},
        {WebRequest::StringMap{{"k e", "\xD7\xA9"}}, "https://x.test/p?k%20e=%D7%A9&"},
        {WebRequest::StringMap{{"safe-_.~", "AZaz09"}}, "https://x.test/p?safe-_.~=AZaz09&"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebRequest::AppendQueryParamsToUrl("https://x.test/p", c.params), c.out);
    }
}

TEST_F(WebRequestTest, GetSendsQueryHeadersAndTimeoutAndGivesTheText) {
    // The reply is queued under the address as it should be sent, with the query and its trailing
    // "&".
    fake->EnqueueReply(HttpMethod::Get, "https://x.test/info?a=1&b=2&", 200, "hello");
    WebRequest::Get(
        "https://x.test/info", [this](const std::string& text) { results.push_back(text); }, RecordError(),
        WebRequest::StringMap{{"a", "1"}, {"b", "2"}}, WebRequest::StringMap{{"X-One", "1"}, {"X-Two", "2"}});
    // An ASSERT, because lastRequest() below needs a request to look at.
    ASSERT_EQ(fake->requests().size(), 1u);
    const auto& request = fake->lastRequest();
    EXPECT_EQ(request.method, HttpMethod::Get);
    // Written as a number, where the image test reads the field, so a changed default shows up
    // here.
    EXPECT_EQ(request.timeoutSeconds, 20);
    // At least two, not exactly two: the caller's headers must come first and in order, but others
    // may follow them.
    ASSERT_GE(request.headers.size(), 2u);
    EXPECT_EQ(request.headers[0], (Engine::HttpHeader{"X-One", "1"}));
    EXPECT_EQ(request.headers[1], (Engine::HttpHeader{"X-Two", "2"}));
    EXPECT_TRUE(results.empty());  // replies arrive in the frame
    h.Tick();
    EXPECT_EQ(results, (std::vector<std::string>{"hello"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(WebRequestTest, PostSendsTheJsonBody) {
    // 201 here and 200 further down: success is not tied to one status.
    fake->EnqueueReply(HttpMethod::Post, "https://x.test/post", 201, R"({"ok":true})");
    WebRequest::Post(
        "https://x.test/post", std::string(R"({"name":"Ann"})"),
        [this](const std::string& text) { results.push_back(text); }, RecordError());
    EXPECT_EQ(fake->lastRequest().body, R"({"name":"Ann"})");
    EXPECT_EQ(fake->lastRequest().timeoutSeconds, 20);
    h.Tick();
    EXPECT_EQ(results, (std::vector<std::string>{R"({"ok":true})"}));

    fake->EnqueueReply(HttpMethod::Post, "https://x.test/post", 200, "");
    // Neither a body nor a result callback. The request must carry an empty body, and the reply
    // must be dropped without calling the null callback, since an empty std::function throws when
    // called.
    WebRequest::Post("https://x.test/post", std::nullopt, nullptr, RecordError());
    EXPECT_EQ(fake->lastRequest().body, "");
    h.Tick();
    EXPECT_TRUE(errors.empty());
}

TEST_F(WebRequestTest, HttpErrorStatusGoesToOnErrorWithItsCode) {
    fake->EnqueueReply(HttpMethod::Get, "https://x.test/missing", 404, "nope");
    WebRequest::Get(
        "https://x.test/missing", [this](const std::string& text) { results.push_back(text); },
        RecordError());
    h.Tick();
    EXPECT_TRUE(results.empty());
    // The status travels in the exception. The zero below shows that an error reply is not counted
    // as a network failure as well.
    ASSERT_EQ(httpCodes, (std::vector<long long>{404}));
    EXPECT_EQ(networkErrors, 0);
}

TEST_F(WebRequestTest, NetworkFailuresAndRefusedAddressesGoToOnError) {
    // Queues a failure in place of a reply; its text has to come through as the exception's
    // message.
    fake->Enqueue(HttpMethod::Get, "https://x.test/down",
                  Engine::HttpResponse::Failure(Engine::HttpFailure::Timeout, "timed out"));
    WebRequest::Get(
        "https://x.test/down", [this](const std::string& text) { results.push_back(text); }, RecordError());
    h.Tick();
    EXPECT_EQ(networkErrors, 1);
    EXPECT_EQ(errors.back(), "timed out");

    // These are refused within the call: no tick follows, yet the count goes from 1 to 5, one for
    // each of the four addresses. An empty address is treated like one with a foreign scheme.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.test/a", ""}) {
        WebRequest::Get(
            address, [this](const std::string& text) { results.push_back(text); }, RecordError());
    }
    EXPECT_EQ(networkErrors, 5);
    EXPECT_EQ(fake->requests().size(), 1u);  // nothing but the first went out
    EXPECT_TRUE(results.empty());
}

TEST_F(WebRequestTest, FailuresWithoutOnErrorAndThrowingCallbacksStayInside) {
    fake->EnqueueReply(HttpMethod::Get, "https://x.test/a", 500, "");
    fake->EnqueueReply(HttpMethod::Get, "https://x.test/b", 200, "x");
    EXPECT_NO_THROW(WebRequest::Get("https://x.test/a", nullptr));
    EXPECT_NO_THROW(
        WebRequest::Get("https://x.test/b", [](const std::string&) { throw std::runtime_error("bad"); }));
    // The callbacks run in this frame. An exception that got out would show either as a throw here
    // or in the harness's unhandled reports below.
    EXPECT_NO_THROW(h.Tick());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(WebRequestTest, DownloadImageDecodesWithATimeout) {
    fake->EnqueueReply(HttpMethod::Get, "https://x.test/pic.png?v=3&", 200, std::string("21") + "RGBARGBA");
    std::shared_ptr<Engine::Texture2D> texture;
    WebRequest::DownloadImage(
        "https://x.test/pic.png", [&](const std::shared_ptr<Engine::Texture2D>& t) { texture = t; },
        RecordError(), WebRequest::StringMap{{"v", "3"}});
    // Compared with the field, so the limit can be tuned without touching the test; the next check
    // rules out a limit of zero.
    EXPECT_EQ(fake->lastRequest().timeoutSeconds, WebRequest::ImageTimeout);
    EXPECT_GT(fake->lastRequest().timeoutSeconds, 0);
    h.Tick();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 1);

    fake->EnqueueReply(HttpMethod::Get, "https://x.test/bad.png", 200, "garbage");
    // Cleared so that a texture seen after the second download can only have come from it.
    texture.reset();
    WebRequest::DownloadImage(
        "https://x.test/bad.png", [&](const std::shared_ptr<Engine::Texture2D>& t) { texture = t; },
        RecordError());
    h.Tick();
    EXPECT_FALSE(texture);
    // One error in total: the good download added none, and the body that would not decode added
    // one although its status was 200.
    ASSERT_EQ(errors.size(), 1u);
}

TEST(WebRequestUnconfigured, FailsThroughOnError) {
    WebRequest::Configure(nullptr, nullptr);
    int failures = 0;
    // There is no client, engine or frame here, so the error has to arrive before Get returns.
    // That also makes it fine to capture the local counter by reference.
    WebRequest::Get("https://x.test/", nullptr, [&](const ::WebRequestException&) { ++failures; });
    EXPECT_EQ(failures, 1);
}

}  // namespace
}  // namespace Tovu::Utils
