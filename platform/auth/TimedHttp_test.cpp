// Deadlines on the service's clock over a fake transport.
#include "platform/auth/TimedHttp.h"

#include <gtest/gtest.h>

#include "engine/net/FakeHttpTransport.h"

namespace Tovu::Platform {
namespace {

using Engine::HttpMethod;
using Engine::HttpRequest;

class TimedHttpTest : public ::testing::Test {
protected:
    TimedHttpTest() {
        auto transport = std::make_unique<Engine::FakeHttpTransport>();
        // The client takes ownership of the transport. This plain pointer is kept to script
        // replies and count cancellations, and is valid only while http_ lives.
        fake_ = transport.get();
        http_ = std::make_unique<Engine::HttpClient>(std::move(transport));
        timed_ = std::make_unique<TimedHttp>(*http_, clock_);
    }
    HttpRequest Get(const std::string& url, double timeout = 10) {
        HttpRequest r;
        r.url = url;
        r.timeoutSeconds = timeout;
        return r;
    }

    Engine::FakeClock clock_;
    Engine::FakeHttpTransport* fake_ = nullptr;
    std::unique_ptr<Engine::HttpClient> http_;
    // Declared after http_ and clock_ so that it is destroyed before them: its destructor still
    // cancels requests through the client.
    std::unique_ptr<TimedHttp> timed_;
};

TEST_F(TimedHttpTest, ARequestPastItsDeadlineIsRejectedAndCancelled) {
    auto p = timed_->Send(Get("http://svc/a"));
    auto q = timed_->Send(Get("http://svc/b", 30));
    // The two steps put the clock just short of p's 10 s limit and then on it, so the deadline
    // counts as passed when it is reached. The 30 s request must stay untouched.
    clock_.Advance(9.99);
    timed_->Update();
    EXPECT_TRUE(p.IsPending());
    clock_.Advance(0.01);
    timed_->Update();
    ASSERT_TRUE(p.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::TimeoutException>(p.error()));
    EXPECT_EQ(fake_->cancelledCount(), 1u);
    EXPECT_TRUE(q.IsPending());
    EXPECT_EQ(timed_->pendingCount(), 1u);
    // A reply that comes after the deadline changes nothing.
    fake_->EnqueueReply(HttpMethod::Get, "http://svc/a", 200, "late");
    http_->Poll();
    EXPECT_TRUE(p.IsRejected());
}

TEST_F(TimedHttpTest, RepliesAndTransportTimeoutsSettleThePromise) {
    fake_->EnqueueReply(HttpMethod::Get, "http://svc/ok", 404, "{}");
    fake_->Enqueue(HttpMethod::Get, "http://svc/slow",
                   Engine::HttpResponse::Failure(Engine::HttpFailure::Timeout, "timed out"));
    auto ok = timed_->Send(Get("http://svc/ok"));
    auto slow = timed_->Send(Get("http://svc/slow"));
    // The clock never moves in this test, so the time-out can only come from the transport. The
    // 404 still resolves, since any status counts as a reply.
    http_->Poll();
    ASSERT_TRUE(ok.IsResolved());
    EXPECT_EQ(ok.value().status, 404);
    ASSERT_TRUE(slow.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::TimeoutException>(slow.error()));
    EXPECT_EQ(timed_->pendingCount(), 0u);
}

TEST_F(TimedHttpTest, CancelAndDestructionRejectWithCancellation) {
    auto a = timed_->Send(Get("http://svc/a"));
    auto b = timed_->Send(Get("http://svc/b", 0));
    EXPECT_TRUE(timed_->Cancel(a));
    // The first Cancel took the entry off the list, so the same promise is no longer found.
    EXPECT_FALSE(timed_->Cancel(a));
    ASSERT_TRUE(a.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::OperationCanceledException>(a.error()));
    // b was sent with a time-out of 0 and has no deadline, so even a million seconds leave it
    // pending.
    clock_.Advance(1e6);
    timed_->Update();
    EXPECT_TRUE(b.IsPending()) << "no time-out means no deadline";
    timed_.reset();
    ASSERT_TRUE(b.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::OperationCanceledException>(b.error()));
    EXPECT_EQ(http_->pendingCount(), 0u);
}

TEST_F(TimedHttpTest, AHandlerMayDestroyTheOwnerDuringUpdate) {
    auto a = timed_->Send(Get("http://svc/a"));
    auto b = timed_->Send(Get("http://svc/b"));
    // At 11 s both requests are past their 10 s limit and in Update's list of expired ones.
    // Rejecting a runs this handler, and the destructor it triggers rejects b. Update must then
    // notice that the state is gone and return without touching the object.
    a.Catch([this] { timed_.reset(); });
    clock_.Advance(11);
    timed_->Update();
    EXPECT_TRUE(a.IsRejected());
    EXPECT_TRUE(b.IsRejected());
    EXPECT_EQ(http_->pendingCount(), 0u);
}

}  // namespace
}  // namespace Tovu::Platform
