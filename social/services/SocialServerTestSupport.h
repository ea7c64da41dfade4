#pragma once

// Test support for the social services against the local server in-process: guest accounts of its sign-in
// service, an API client signed in as one of them, and frames of HTTP polling until a condition holds.
// Header only, for *_test.cpp files (which link the testserver library).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/services/ServiceLocator.h"
#include "engine/device/Application.h"
#include "engine/net/HttpClient.h"
#include "server/api/ApiService.h"
#include "server/api/ApiTestSupport.h"
#include "testserver/Server.h"

namespace Tovu::Social::Testing {

class LocalServer {
public:
    LocalServer() {
        TestServer::Server::Options options;
        options.secret = "social-services-tests-secret";
        options.seed = 3;
        options.startTimeMs = 1767225600000;  // 2026-01-01
        server_ = std::make_unique<TestServer::Server>(options);
        server_->Start();
        http = std::make_shared<Engine::HttpClient>();
        Engine::Application::set_version("1.0.0");
    }
    ~LocalServer() {
        http.reset();
        server_->Stop();
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    std::string BaseUrl() const { return server_->BaseUrl(); }

    // Polls the client until `done` holds (at most 20 s of real time); whether it did.
    bool PollUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            http->Poll(20);
        }
        return done();
    }
    template <class T>
    bool Settle(const Engine::Promise<T>& p) {
        return PollUntil([&] { return !p.IsPending(); });
    }

    // A new anonymous account's ID token.
    std::string SignUp() {
        auto reply = http->Post(BaseUrl() + "/auth/signUp", "{}", {{"Content-Type", "application/json"}}, 10);
        EXPECT_TRUE(Settle(reply));
        return nlohmann::json::parse(reply.value().body).at("idToken").get<std::string>();
    }
    // A guest login of that account, the reply as JSON.
    nlohmann::json LoginGuest(const std::string& idToken) {
        auto reply = http->Post(BaseUrl() + "/login/guest", "{}",
                                {{"Content-Type", "application/json"},
                                 {"Authorization", "Bearer " + idToken},
                                 {"version", "1.0.0"}},
                                10);
        EXPECT_TRUE(Settle(reply));
        return nlohmann::json::parse(reply.value().body);
    }
    // An API client over this server that fetches `auth`'s token.
    std::shared_ptr<Services::API::ApiService> Api() const {
        auto api = std::make_shared<Services::API::ApiService>();
        api->httpClient = http;
        api->apiSettings = std::make_shared<Services::API::ApiSettings>();
        api->apiSettings->url = BaseUrl();
        api->apiSettings->timeout = 10;
        return api;
    }

    std::shared_ptr<Engine::HttpClient> http;

private:
    std::unique_ptr<TestServer::Server> server_;
};

}  // namespace Tovu::Social::Testing
