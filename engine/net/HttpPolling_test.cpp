#include "engine/net/HttpPolling.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/net/FakeHttpTransport.h"
#include "engine/net/LoopbackHttpServer.h"
#include "engine/net/NetTestSupport.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

TEST(HttpPollingTest, TheEngineFramePollsTheClientUntilRemoved) {
    FakeClock clock;
    Engine engine(clock);
    auto fakeOwned = std::make_unique<FakeHttpTransport>();
    FakeHttpTransport& fake = *fakeOwned;
    HttpClient client(std::move(fakeOwned));
    const Engine::HandlerId id = InstallHttpPolling(engine, client);

    fake.EnqueueReply(HttpMethod::Get, "http://s/a", 200, "a");
    const Promise<HttpResponse> first = client.Get("http://s/a");
    EXPECT_TRUE(first.IsPending());
    engine.Tick(kFrame);
    ASSERT_TRUE(first.IsResolved());
    EXPECT_EQ(first.value().body, "a");

    engine.RemovePhaseHandler(id);
    fake.EnqueueReply(HttpMethod::Get, "http://s/b", 200, "b");
    const Promise<HttpResponse> second = client.Get("http://s/b");
    engine.Tick(kFrame);
    EXPECT_TRUE(second.IsPending());
}

// A game frame that sends one GET from its Update when asked, and notes the frame and phase in which the
// reply settled.
struct UpdateSender {
    UpdateSender(Engine& engine, HttpClient& client, std::string url) : url(std::move(url)) {
        engine.AddPhaseHandler(Phase::Update, "UpdateSender", [this, &engine, &client] {
            if (!sendNow) {
                return;
            }
            sendNow = false;
            sentFrame = Time::frameCount();
            reply = client.Get(this->url);
            reply->Then([this, &engine](const HttpResponse&) {
                settledFrame = Time::frameCount();
                settledIn = engine.currentPhase();
            });
        });
    }
    std::string url;
    bool sendNow = false;
    std::optional<Promise<HttpResponse>> reply;
    std::int64_t sentFrame = -1;
    std::int64_t settledFrame = -1;
    Phase settledIn = Phase::Count;
};

TEST(HttpPollingTest, ARequestMadeInUpdateReachesTheTransportInThatFrameAndSettlesInTheNextServices) {
    FakeClock clock;
    Engine engine(clock);
    auto fakeOwned = std::make_unique<FakeHttpTransport>();
    FakeHttpTransport& fake = *fakeOwned;
    HttpClient client(std::move(fakeOwned));
    InstallHttpPolling(engine, client);
    UpdateSender sender(engine, client, "http://s/spin");
    fake.EnqueueReply(HttpMethod::Get, "http://s/spin", 200, "ok");
    engine.Tick(kFrame);

    sender.sendNow = true;
    engine.Tick(kFrame);
    ASSERT_EQ(fake.requests().size(), 1u);  // the transport had it by the end of the frame that made it
    EXPECT_EQ(sender.sentFrame, Time::frameCount());
    EXPECT_TRUE(sender.reply->IsPending());  // never settled in the frame that sent it

    engine.Tick(kFrame);
    ASSERT_TRUE(sender.reply->IsResolved());
    EXPECT_EQ(sender.settledFrame, sender.sentFrame + 1);
    EXPECT_EQ(sender.settledIn, Phase::Services);
}

// Over curl and a loopback server: what leaves in a frame is on the wire when the frame ends (the server
// reads it while the client does nothing more), and a reply the loop's wait saw arrive settles in the next
// frame's services phase, not before.
class HttpFrameScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Route("/spin", LoopbackHttpServer::Reply::Ok("{\"reels\":[1,2,3]}"));
        InstallHttpPolling(engine, client);
    }

    FakeClock clock;
    Engine engine{clock};
    LoopbackHttpServer server;
    HttpClient client;
    UpdateSender sender{engine, client, server.Url("/spin")};
};

TEST_F(HttpFrameScheduleTest, ARequestMadeInUpdateIsOnTheWireByTheEndOfThatFrame) {
    // The first exchange opens the connection, which later requests ride.
    sender.sendNow = true;
    engine.Tick(kFrame);
    ASSERT_TRUE(NetTest::PollUntil(client, [&] { return !sender.reply->IsPending(); }));

    sender.sendNow = true;
    engine.Tick(kFrame);
    // No Poll and no Wait since the frame ended: the request left inside it.
    EXPECT_TRUE(server.AwaitCount("/spin", 2));
    EXPECT_TRUE(sender.reply->IsPending());
}

TEST_F(HttpFrameScheduleTest, AReplyTheWaitSawArriveSettlesInTheNextServicesPhase) {
    const std::vector<bool> newConnection{true, false};
    for (const bool cold : newConnection) {
        SCOPED_TRACE(cold ? "on a new connection" : "on the connection kept open");
        sender.sendNow = true;
        engine.Tick(kFrame);
        ASSERT_TRUE(sender.reply->IsPending());
        // Between frames, as the frame loop does: returns as soon as the reply is in, long before the
        // time-out, and settles nothing.
        ASSERT_TRUE(client.Wait(60 * 1000));
        EXPECT_TRUE(sender.reply->IsPending());

        engine.Tick(kFrame);
        ASSERT_TRUE(sender.reply->IsResolved());
        EXPECT_EQ(sender.reply->value().body, "{\"reels\":[1,2,3]}");
        EXPECT_EQ(sender.settledFrame, sender.sentFrame + 1);
        EXPECT_EQ(sender.settledIn, Phase::Services);
    }
}

}  // namespace
}  // namespace Tovu::Engine
