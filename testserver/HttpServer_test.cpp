// The HTTP layer on its own, with a handler that echoes: keep-alive, pipelining, deadlines of slow and
// half-sent requests, refused bodies, and that a waiting connection holds no worker. Reads wait on the
// socket with a time-out (RawClient); nothing sleeps.
#include "testserver/HttpServer.h"
#include "testserver/RawClientTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tovu::TestServer::Testing {
namespace {

constexpr int kReplyWaitMs = 5000;  // generous: a reply that is due comes at once

class HttpServerTest : public ::testing::Test {
protected:
    void StartServer(HttpServer::Options options) {
        server_ = std::make_unique<HttpServer>(
            options,
            [](const HttpRequest& req, HttpResponse& res) {
                if (req.path == "/throw") {
                    throw std::runtime_error("handler failed");
                }
                res.SetContent(req.method + " " + req.path + " " + req.body, "text/plain");
            },
            [](int status, const std::string& message, const HttpRequest&, HttpResponse& res) {
                res.status = status;
                res.SetContent(message, "text/plain");
            });
        port_ = server_->Bind("127.0.0.1", 0);
        server_->Start();
    }
    void TearDown() override {
        if (server_) {
            server_->Stop();
        }
    }
    static std::string Post(const std::string& path, const std::string& body) {
        return "POST " + path + " HTTP/1.1\r\nHost: t\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
    }

    std::unique_ptr<HttpServer> server_;
    int port_ = 0;
};

TEST_F(HttpServerTest, AKeepAliveConnectionServesRequestsInOrderThenClosesWhenIdle) {
    HttpServer::Options options;
    options.keepAliveTimeoutMs = 200;
    StartServer(options);
    RawClient client(port_);
    ASSERT_TRUE(client.Send(Post("/a", "1")));
    auto first = client.Read(kReplyWaitMs);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "POST /a 1");
    EXPECT_FALSE(first.Header("Keep-Alive").empty());
    // Two pipelined requests in one write: two replies, in order, on the same connection.
    ASSERT_TRUE(client.Send(Post("/b", "2") + Post("/c", "3")));
    EXPECT_EQ(client.Read(kReplyWaitMs).body, "POST /b 2");
    EXPECT_EQ(client.Read(kReplyWaitMs).body, "POST /c 3");
    // Idle past its keep-alive time: the server closes it.
    EXPECT_TRUE(client.WaitClosed(kReplyWaitMs));
}

TEST_F(HttpServerTest, HalfSentRequestsHoldNoWorkerAndDoNotDelayAnOrdinaryOne) {
    HttpServer::Options options;
    options.workers = 2;
    options.requestTimeoutMs = 120000;  // they would hold out far longer than this test waits
    StartServer(options);
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawClient>(port_));
        ASSERT_TRUE(slow.back()->Connected());
        // Half a head, or a whole head and half its body.
        ASSERT_TRUE(slow.back()->Send(
            i % 2 == 0 ? std::string("POST /slow HTTP/1.1\r\nHost: t\r\nContent-Le")
                       : std::string("POST /slow HTTP/1.1\r\nContent-Length: 8\r\n\r\nabcd")));
    }
    RawClient ordinary(port_);
    ASSERT_TRUE(ordinary.Send(Post("/fast", "x")));
    auto reply = ordinary.Read(kReplyWaitMs);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "POST /fast x");
    // The slow ones are still served once they finish.
    ASSERT_TRUE(slow[0]->Send("ngth: 1\r\n\r\nz"));
    ASSERT_TRUE(slow[1]->Send("efgh"));
    EXPECT_EQ(slow[0]->Read(kReplyWaitMs).body, "POST /slow z");
    EXPECT_EQ(slow[1]->Read(kReplyWaitMs).body, "POST /slow abcdefgh");
}

TEST_F(HttpServerTest, ARequestThatTricklesInIsCutOffAtItsDeadline) {
    HttpServer::Options options;
    options.requestTimeoutMs = 300;
    StartServer(options);
    RawClient client(port_);
    ASSERT_TRUE(client.Send("POST /trickle HTTP/1.1\r\n"));
    // One byte of a long header at a time, each after waiting (on the socket) for up to 50 ms for the
    // server's answer: bytes keep coming, yet the request's deadline does not move.
    const std::string header = "X-Pad: " + std::string(400, 'a') + "\r\n";
    std::size_t sent = 0;
    while (sent < header.size() && !client.Readable(50)) {
        if (!client.Send(header.substr(sent, 1))) {
            break;
        }
        ++sent;
    }
    EXPECT_LT(sent, header.size()) << "the server waited for the whole trickle";
    auto reply = client.Read(kReplyWaitMs);
    EXPECT_EQ(reply.status, 408);
    EXPECT_EQ(reply.Header("Connection"), "close");
    EXPECT_TRUE(client.WaitClosed(kReplyWaitMs));
}

TEST_F(HttpServerTest, ABodyOverTheLimitIsRefusedEvenWhenTheClientSendsItAll) {
    HttpServer::Options options;
    options.limits.maxBodyBytes = 1024;
    StartServer(options);
    RawClient whole(port_);
    // The refusal comes after the head; the body still arriving is read and dropped, so the client can
    // read the refusal instead of a reset connection.
    ASSERT_TRUE(whole.Send(Post("/big", std::string(256 * 1024, 'b'))));
    auto reply = whole.Read(kReplyWaitMs);
    EXPECT_EQ(reply.status, 413);
    EXPECT_TRUE(whole.WaitClosed(kReplyWaitMs));

    RawClient waiting(port_);
    ASSERT_TRUE(waiting.Send("POST /big HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 4096\r\n\r\n"));
    EXPECT_EQ(waiting.Read(kReplyWaitMs).status, 413);

    RawClient small(port_);
    ASSERT_TRUE(small.Send("POST /small HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n"));
    ASSERT_TRUE(small.Readable(kReplyWaitMs));  // the go-ahead
    ASSERT_TRUE(small.Send("ok"));
    EXPECT_EQ(small.Read(kReplyWaitMs).body, "POST /small ok");
}

TEST_F(HttpServerTest, AThrowingHandlerGetsA500FromTheErrorHandler) {
    StartServer({});
    RawClient client(port_);
    ASSERT_TRUE(client.Send(Post("/throw", "")));
    auto failed = client.Read(kReplyWaitMs);
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.body, "internal error");
}

TEST_F(HttpServerTest, StopClosesIdleConnectionsWithoutWaitingForTheirTime) {
    HttpServer::Options options;
    options.keepAliveTimeoutMs = 10 * 60 * 1000;
    StartServer(options);
    RawClient idle(port_);
    ASSERT_TRUE(idle.Send(Post("/a", "")));
    ASSERT_EQ(idle.Read(kReplyWaitMs).status, 200);
    RawClient halfway(port_);
    ASSERT_TRUE(halfway.Send("POST /b HTTP/1.1\r\n"));
    server_->Stop();
    EXPECT_TRUE(idle.WaitClosed(kReplyWaitMs));
    EXPECT_TRUE(halfway.WaitClosed(kReplyWaitMs));
    EXPECT_EQ(server_->OpenConnections(), 0u);
}

}  // namespace
}  // namespace Tovu::TestServer::Testing
