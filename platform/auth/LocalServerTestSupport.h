#pragma once

// Test support for the platform layers that talk to the local server: the server started in-process on a
// free loopback port with a manual clock, a real HTTP client, a fake client clock, fresh stored settings, a
// console recorder that proves no secret was logged, and a loopback socket that never answers. Header only,
// for *_test.cpp files (which link the testserver library).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"
#include "engine/net/HttpClient.h"
#include "engine/time/Clock.h"
#include "testserver/Server.h"

namespace Tovu::Platform::Testing {

using nlohmann::json;

// A listening loopback socket that accepts nothing: connections complete in the kernel's backlog, requests
// go out, and no reply ever comes.
class BlackHole {
public:
    BlackHole() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd_, 16) != 0) {
            ADD_FAILURE() << "cannot open the black-hole socket";
            return;
        }
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~BlackHole() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    BlackHole(const BlackHole&) = delete;
    BlackHole& operator=(const BlackHole&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback port nothing listens on: connections are refused at once.
inline std::string RefusingBaseUrl() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}

class LocalServerTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kServerStartMs = 1767225600000;  // 2026-01-01T00:00:00Z

    void SetUp() override {
        Engine::Console::Reset();
        store_ = std::make_shared<Engine::MemoryPrefsStore>();
        Engine::Prefs::UseStore(store_);
        console_ = std::make_unique<Engine::RecordingConsoleSink>();
        TestServer::Server::Options options;
        options.secret = "platform-tests-local-server-secret";
        options.testControl = true;
        options.seed = 7;
        options.startTimeMs = kServerStartMs;
        options.tokenLifetimeSeconds = tokenLifetimeSeconds_;
        ConfigureServer(options);
        server_ = std::make_unique<TestServer::Server>(options);
        server_->Start();
        http_ = std::make_unique<Engine::HttpClient>();
    }

    void TearDown() override {
        ExpectNoSecretLogged();
        http_.reset();
        server_->Stop();
        console_.reset();
        Engine::Prefs::Reset();
        Engine::Console::Reset();
    }

    // Lets a fixture change the server's options before it starts.
    virtual void ConfigureServer(TestServer::Server::Options&) {}

    std::string BaseUrl() const { return server_->BaseUrl(); }

    // Something to run at every poll besides the HTTP client (the services' time-out checks).
    void AddUpdater(std::function<void()> update) { updaters_.push_back(std::move(update)); }

    // Polls until `done` holds, within a real-time budget so a fault fails instead of hanging. A poll blocks
    // at most 20 ms waiting for socket activity: no sleeping.
    template <class Pred>
    bool PollUntil(Pred done, std::chrono::seconds budget = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + budget;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            http_->Poll(20);
            for (auto& u : updaters_) {
                u();
            }
        }
        return true;
    }
    template <class T>
    bool Settle(const Engine::Promise<T>& promise) {
        return PollUntil([&] { return !promise.IsPending(); });
    }
    // A few polls with the clock standing still, so that requests are surely on the wire.
    void PollABit(int times = 5) {
        for (int i = 0; i < times; ++i) {
            http_->Poll(5);
            for (auto& u : updaters_) {
                u();
            }
        }
    }

    // Moves the client's clock and the server's by the same amount.
    void AdvanceBoth(double seconds) {
        clock_.Advance(seconds);
        server_->AdvanceClock(static_cast<std::int64_t>(seconds * 1000));
    }

    // One request straight to the server, outside the layers under test.
    json Post(const std::string& path, const json& body = json::object(), const std::string& bearer = {},
              long* status = nullptr) {
        std::vector<Engine::HttpHeader> headers = {{"Content-Type", "application/json"}};
        if (!bearer.empty()) {
            headers.push_back({"Authorization", "Bearer " + bearer});
        }
        auto p = http_->Post(BaseUrl() + path, body.dump(), headers, 10);
        EXPECT_TRUE(Settle(p));
        if (!p.IsResolved()) {
            return json();
        }
        if (status) {
            *status = p.value().status;
        }
        return json::parse(p.value().body, nullptr, false);
    }
    long StatusOf(const std::string& path, const json& body = json::object(),
                  const std::string& bearer = {}) {
        long status = 0;
        Post(path, body, bearer, &status);
        return status;
    }

    // A credential of a test identity, as the local social directory issues it.
    std::string SocialToken(const std::string& provider, const std::string& id,
                            const std::string& rawNonce = {}) {
        json body = {{"provider", provider}, {"id", id}};
        if (!rawNonce.empty()) {
            body["rawNonce"] = rawNonce;
        }
        json reply = Post("/auth/social/token", body);
        std::string token = reply.value(provider == "facebook.com" ? "accessToken" : "idToken", "");
        EXPECT_FALSE(token.empty()) << "no credential for " << id;
        Remember(token);
        return token;
    }

    void ArmFault(const json& fault) {
        long status = 0;
        Post("/_test/fault", fault, {}, &status);
        ASSERT_EQ(status, 200);
    }

    // A secret that must never show in the console.
    void Remember(const std::string& secret) {
        if (!secret.empty()) {
            secrets_.push_back(secret);
        }
    }
    // Also checks the description of a failure (what a caller would log).
    void ExpectNoSecretIn(const std::string& text) {
        for (const auto& s : secrets_) {
            EXPECT_EQ(text.find(s), std::string::npos) << "a secret leaked into: " << text.substr(0, 80);
        }
    }
    void ExpectNoSecretLogged() {
        if (!console_) {
            return;
        }
        for (const auto& entry : console_->entries()) {
            ExpectNoSecretIn(entry.text);
            if (entry.exception) {
                ExpectNoSecretIn(Engine::DescribeException(entry.exception));
            }
        }
    }

    int tokenLifetimeSeconds_ = 3600;
    Engine::FakeClock clock_;
    std::shared_ptr<Engine::MemoryPrefsStore> store_;
    std::unique_ptr<Engine::RecordingConsoleSink> console_;
    std::unique_ptr<TestServer::Server> server_;
    std::unique_ptr<Engine::HttpClient> http_;
    std::vector<std::function<void()>> updaters_;
    std::vector<std::string> secrets_;
};

}  // namespace Tovu::Platform::Testing
