/*
 * Every helper here ends in a real HTTP request over loopback: the fixture's helpers call
 * Client::Post, which goes through Client::Raw, where the answer becomes a Reply. ServerTest owns
 * the server and one client bound to its port, so both are replaced together whenever the server
 * is restarted. Sign-in helpers return a Session whose tokens the later calls pass back. Helpers
 * that steer the world use the "/_test/..." routes and "/debugFunctions", which DefaultOptions
 * switches on.
 */
#pragma once

// Helpers for the server's tests: an in-process server on a free loopback port with a manual clock, and a
// small HTTP client that speaks to it.
#include "testserver/Jwt.h"
#include "testserver/Server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Tovu::TestServer::Testing {

using nlohmann::json;

// Shared by the server and Token(), so a token minted in a test passes the signature check and is
// judged on its claims alone.
inline constexpr const char* kSecret = "test-secret-for-the-local-server";
// In milliseconds, while token claims such as "exp" count seconds, so tests divide this by 1000.
inline constexpr std::int64_t kStartMs = 1714557600000;  // 2024-05-01T10:00:00Z

// Transport and parse failures show up as values here, not as exceptions, so a test can assert on
// them.
struct Reply {
    int status = 0;  // 0: no HTTP reply
    json body;
    std::string text;
    httplib::Headers headers;

    // Gives an empty string for an absent header, the same as for an empty one.
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
    // The object check comes first because value() throws on any other kind of JSON; -1 also
    // stands for an object without a code.
    int ErrorCode() const { return body.is_object() ? body.value("errorCode", -1) : -1; }
};

// What login holds depends on the helper: null after SignUp, just the access token after
// SignInFacebook, and the server's reply after Guest or Facebook.
struct Session {
    std::string uid;
    std::string idToken;
    std::string refreshToken;
    json login;  // the login reply
};

// The port stays 0 and dbPath empty, so each server gets a free port and a world that ends with
// it. The fixed seed and start time make runs repeatable.
inline Server::Options DefaultOptions() {
    Server::Options options;
    options.secret = kSecret;
    options.testControl = true;
    options.debugFunctions = true;
    options.seed = 42;
    options.startTimeMs = kStartMs;
    return options;
}

class Client {
public:
    explicit Client(int port) : http_("127.0.0.1", port) {
        // A server that hangs makes the call fail with status 0 after these limits instead of
        // blocking the test run.
        http_.set_read_timeout(10, 0);
        http_.set_write_timeout(10, 0);
        http_.set_connection_timeout(5, 0);
        // Without this, Nagle's algorithm can hold back a small write until the previous one is
        // acknowledged, which slows short requests.
        http_.set_tcp_nodelay(true);
    }

    // Any method other than "GET" is sent as a POST, and a GET ignores the body. An empty token
    // adds no Authorization header, which leaves the caller free to supply one in headers.
    Reply Raw(const std::string& method, const std::string& path, const std::string& body,
              const std::string& token = {}, httplib::Headers headers = {}) {
        if (!token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        httplib::Result result =
            method == "GET" ? http_.Get(path, headers) : http_.Post(path, headers, body, "application/json");
        Reply reply;
        if (!result) {
            return reply;
        }
        reply.status = result->status;
        reply.text = result->body;
        reply.headers = result->headers;
        // With exceptions off, text that is not JSON gives a discarded value, for which
        // is_object() is false.
        reply.body = json::parse(result->body, nullptr, false);
        return reply;
    }
    Reply Post(const std::string& path, const json& body = json::object(), const std::string& token = {},
               httplib::Headers headers = {}) {
        // A null body (what `{}` becomes) is sent as no content at all.
        return Raw("POST", path, body.is_null() ? std::string() : body.dump(), token, std::move(headers));
    }
    Reply Get(const std::string& path) { return Raw("GET", path, ""); }

private:
    httplib::Client http_;
};

// A test with its own server; Restart keeps the options (and so the database).
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { StartServer(DefaultOptions()); }
    void TearDown() override { StopServer(); }

    // The client comes last because its port is known only once Start returns. Stop a running
    // server before calling this.
    void StartServer(Server::Options options) {
        options_ = options;
        server_ = std::make_unique<Server>(options);
        port_ = server_->Start();
        client_ = std::make_unique<Client>(port_);
    }
    // The client is dropped before its server. The null check lets TearDown run after a test has
    // already stopped the server or failed to start one.
    void StopServer() {
        client_.reset();
        if (server_) {
            server_->Stop();
            server_.reset();
        }
    }
    // With port 0 the new server may listen elsewhere, so a saved base URL goes stale. State
    // carries over only if dbPath is set.
    void Restart() {
        auto options = options_;
        StopServer();
        StartServer(options);
    }

    Client& Http() { return *client_; }
    Reply Post(const std::string& path, const json& body = json::object(), const std::string& token = {}) {
        return client_->Post(path, body, token);
    }
    void Advance(std::int64_t seconds) { server_->AdvanceClock(seconds * 1000); }

    // A failed ASSERT leaves only this helper; the calling test carries on.
    void Test(const std::string& path, const json& body) {
        auto reply = Post(path, body);
        ASSERT_EQ(reply.status, 200) << path << " " << reply.text;
    }
    // Outcomes are used up one per spin, so a test that needs 80 gold spins passes 80 entries.
    void ForceSpins(const std::vector<std::string>& outcomes, const std::vector<int>& lootIndices = {}) {
        Test("/_test/spin", {{"outcomes", outcomes}, {"lootIndices", lootIndices}});
    }
    // What protects `uid` from the next attack or raid.
    void SetDefense(const std::string& uid, int shields, bool superDefense) {
        Test("/_test/defense", {{"uid", uid}, {"shields", shields}, {"superDefense", superDefense}});
    }
    // Needs no token. Snapshots taken before and after a call show whether it changed the player.
    json PlayerState(const std::string& uid) { return Post("/_test/player", {{"uid", uid}}).body["player"]; }
    void Debug(const Session& s, const json& data) {
        auto reply = Post("/debugFunctions", {{"data", data}}, s.idToken);
        ASSERT_EQ(reply.status, 200) << reply.text;
    }

    // Creates an account but no login, so game calls with its token are still refused. On failure
    // the missing fields become empty strings.
    Session SignUp() {
        auto reply = Post("/auth/signUp");
        EXPECT_EQ(reply.status, 200) << reply.text;
        return {reply.body.value("uid", ""),
                reply.body.value("idToken", ""),
                reply.body.value("refreshToken", ""),
                {}};
    }
    Session Guest() {
        Session s = SignUp();
        auto reply = Post("/login/guest", json::object(), s.idToken);
        EXPECT_EQ(reply.status, 200) << reply.text;
        s.login = reply.body;
        return s;
    }
    // Facebook's token comes back as "accessToken", any other provider's as "idToken".
    std::string SocialToken(const std::string& provider, const std::string& id,
                            const std::string& nonce = {}) {
        json body = {{"provider", provider}, {"id", id}};
        if (!nonce.empty()) {
            body["rawNonce"] = nonce;
        }
        auto reply = Post("/auth/social/token", body);
        EXPECT_EQ(reply.status, 200) << reply.text;
        return reply.body.value(provider == "facebook.com" ? "accessToken" : "idToken", "");
    }
    // Keeps the access token in login because "/login/facebook" asks for it again.
    Session SignInFacebook(const std::string& id) {
        std::string access = SocialToken("facebook.com", id);
        auto reply = Post("/auth/signIn", {{"provider", "facebook.com"}, {"accessToken", access}});
        EXPECT_EQ(reply.status, 200) << reply.text;
        return {reply.body.value("uid", ""),
                reply.body.value("idToken", ""),
                reply.body.value("refreshToken", ""),
                {{"accessToken", access}}};
    }
    Session Facebook(const std::string& id) {
        Session s = SignInFacebook(id);
        auto reply = Post("/login/facebook", {{"accessToken", s.login["accessToken"]}}, s.idToken);
        EXPECT_EQ(reply.status, 200) << reply.text;
        s.login = reply.body;
        return s;
    }
    // A spin of the given forced type with multiplier 1.
    json Spin(const Session& s, const std::string& type, int multiplier = 1) {
        ForceSpins({type});
        auto reply = Post("/spin", {{"multiplier", multiplier}}, s.idToken);
        EXPECT_EQ(reply.status, 200) << reply.text;
        return reply.body;
    }
    // A fresh ID token after the clock has moved past the old one's expiry.
    std::string Reauthenticate(Session& s) {
        // Needs only the refresh token, so it works after the ID token has expired; s is updated
        // in place.
        auto reply = Post("/auth/refresh", {{"refreshToken", s.refreshToken}});
        EXPECT_EQ(reply.status, 200) << reply.text;
        s.idToken = reply.body.value("idToken", "");
        return s.idToken;
    }
    std::string Token(const json& claims) const { return Jwt::Sign(claims, kSecret); }

    Server::Options options_;
    std::unique_ptr<Server> server_;
    std::unique_ptr<Client> client_;
    int port_ = 0;
};

}  // namespace Tovu::TestServer::Testing
