#include "engine/net/HttpPolling.h"

#include <gtest/gtest.h>

#include "engine/net/FakeHttpTransport.h"
#include "engine/time/Clock.h"

namespace Tovu::Engine {
namespace {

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
    engine.Tick(1.f / 60.f);
    ASSERT_TRUE(first.IsResolved());
    EXPECT_EQ(first.value().body, "a");

    engine.RemovePhaseHandler(id);
    fake.EnqueueReply(HttpMethod::Get, "http://s/b", 200, "b");
    const Promise<HttpResponse> second = client.Get("http://s/b");
    engine.Tick(1.f / 60.f);
    EXPECT_TRUE(second.IsPending());
}

}  // namespace
}  // namespace Tovu::Engine
