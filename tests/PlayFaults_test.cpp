// Faults of the server during play, against the local server's fault controls: the server gone when a spin
// is sent and started again on the same port and database, the server killed after it played a spin and
// before its reply left (then started again), a reply delayed past the client's time-out, a
// dropped connection, replies cut short, emptied, of the wrong types or not JSON. Each shows the popup the
// error handling prescribes for it (the connection-lost popup for a request without a reply, the general
// error popup for a reply the game cannot use), the game neither crashes nor hangs, and after the refresh
// that closing the popup starts, the client's gold, spins and shields are the server's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "server/api/ApiService.h"
#include "server/api/ApiSettings.h"
#include "server/models/UserModel.h"
#include "server/shared/SharedAssets.h"
#include "slot/collectpopups/TapToCollectPopup.h"
#include "tests/GameSessionTest.h"
#include "testserver/Server.h"

namespace Tovu::App {
namespace {

using json = nlohmann::json;

// The game server client's time-out for the life of a scope.
class ScopedApiTimeout {
public:
    ScopedApiTimeout(std::shared_ptr<Services::API::ApiSettings> settings, int seconds)
        : settings_(std::move(settings)), restore_(settings_->timeout) {
        settings_->timeout = seconds;
    }
    ~ScopedApiTimeout() { settings_->timeout = restore_; }
    ScopedApiTimeout(const ScopedApiTimeout&) = delete;
    ScopedApiTimeout& operator=(const ScopedApiTimeout&) = delete;

private:
    std::shared_ptr<Services::API::ApiSettings> settings_;
    int restore_;
};

enum class Kind {
    Fault,          // the local server's fault on "/spin"
    ServerDown,     // the server stopped before the spin, started again on its port and database before the
                    // retry
    PastTimeOut,    // the reply delayed past the client's time-out (the server still plays the spin)
    KilledMidSpin,  // the spin played and stored, the connection closed with no reply, the server stopped and
                    // started again on its port and database
};

struct PlayFault {
    const char* name;
    Kind kind;
    const char* fault;  // the body of "/_test/fault" for Kind::Fault and Kind::PastTimeOut
    const char* popup;  // the popup the player sees
};

void PrintTo(const PlayFault& row, std::ostream* out) {
    *out << row.name;
}

class PlayFaultsTest : public GameSessionTest, public ::testing::WithParamInterface<PlayFault> {
protected:
    // A world kept in a database, so that a restart finds the player again.
    void ConfigureServer(TestServer::Server::Options& options) override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dbPath_ = std::filesystem::path(::testing::TempDir()) /
                  ("tovu-play-faults-" + std::to_string(::getpid()) + "-" + name + ".db");
        RemoveDatabase();
        options.dbPath = dbPath_.string();
        options_ = options;
    }
    void TearDown() override {
        GameSessionTest::TearDown();
        RemoveDatabase();
    }
    void RemoveDatabase() {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(dbPath_.string() + suffix);
        }
    }
    // Stops the server; StartAgain serves the same database on the same port.
    void StopServer() {
        const std::string base = server_->BaseUrl();
        options_.port = std::stoi(base.substr(base.rfind(':') + 1));
        server_->Stop();
    }
    void StartAgain() {
        server_ = std::make_unique<TestServer::Server>(options_);
        server_->Start();
    }

    std::filesystem::path dbPath_;
    TestServer::Server::Options options_;
};

TEST_P(PlayFaultsTest, TheSpinFailsWithItsPopupAndTheRefreshMatchesTheServer) {
    const PlayFault& row = GetParam();
    Start start(server_->BaseUrl(), dataDir_, device_, {"GuestButton", "GuestButton", "TapToCollectButton"});
    ASSERT_TRUE(start.RunUntil([&] { return start.InGame() && start.presses->done(); }, 30));
    start.RunUntil([] { return false; }, 3);  // the welcome bonus has landed and the slot is idle
    const std::string uid = start.platform->auth()->currentUser()->uid;
    const Balances before = ServerBalances(*server_, uid);
    ASSERT_EQ(ClientBalances(), before);

    std::unique_ptr<ScopedApiTimeout> timeout;
    if (row.kind == Kind::PastTimeOut) {
        timeout = std::make_unique<ScopedApiTimeout>(Services::SharedAssets::ApiService()->apiSettings, 1);
    }
    if (row.kind == Kind::ServerDown) {
        StopServer();
    } else {
        ArmFault(row.fault);
    }
    ScriptedPresses spin(start.h.engine(), {"SpinButton"}, nullptr);
    ASSERT_TRUE(start.RunUntil([&] { return spin.done(); }, 10));
    ASSERT_TRUE(start.RunUntil([&] { return Shows(row.popup); }, 15)) << "no " << row.popup;
    EXPECT_TRUE(start.InGame());

    if (row.kind == Kind::ServerDown || row.kind == Kind::KilledMidSpin) {
        if (row.kind == Kind::KilledMidSpin) {
            StopServer();
        }
        StartAgain();
        if (row.kind == Kind::KilledMidSpin) {
            ASSERT_NE(ServerBalances(*server_, uid).spins, before.spins) << "the spin was not kept";
        }
    }
    if (row.kind == Kind::PastTimeOut) {
        // The late request is still played by the server, and the refresh must come after it: wait on the
        // server (a request it holds for longer than the spin's delay), then see the spin played.
        ArmFault(R"({"path": "/hold", "delayMs": 3000, "status": 200, "body": "{}"})");
        Control(*server_, "/hold", json::object());
        ASSERT_NE(ServerBalances(*server_, uid).spins, before.spins) << "the late spin was not played";
    }
    ScriptedPresses close(start.h.engine(), {"CloseButton"}, nullptr);
    ASSERT_TRUE(start.RunUntil([&] { return close.done(); }, 10));
    int frame = 0;
    start.RunUntil([&] { return ++frame % 15 == 0 && ClientBalances() == ServerBalances(*server_, uid); },
                   10);
    EXPECT_EQ(ClientBalances(), ServerBalances(*server_, uid));
    EXPECT_FALSE(Shows(row.popup)) << "the refresh failed again";
    EXPECT_TRUE(start.InGame());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PlayFaultsTest,
    ::testing::Values(
        PlayFault{"serverDownThenRestarted", Kind::ServerDown, nullptr, "ConnectionLostPopup"},
        PlayFault{"killedMidSpin", Kind::KilledMidSpin, R"({"path": "/spin", "lost": true})",
                  "ConnectionLostPopup"},
        PlayFault{"delayedPastTheTimeOut", Kind::PastTimeOut, R"({"path": "/spin", "delayMs": 2500})",
                  "ConnectionLostPopup"},
        PlayFault{"connectionDropped", Kind::Fault, R"({"path": "/spin", "drop": true})",
                  "ConnectionLostPopup"},
        PlayFault{"cutShort", Kind::Fault, R"({"path": "/spin", "malformed": true})", "ErrorPopup"},
        PlayFault{"emptied", Kind::Fault, R"({"path": "/spin", "status": 200, "body": ""})", "ErrorPopup"},
        PlayFault{"emptyObject", Kind::Fault, R"({"path": "/spin", "status": 200, "body": "{}"})",
                  "ErrorPopup"},
        PlayFault{
            "ofTheWrongTypes", Kind::Fault,
            R"({"path": "/spin", "status": 200, "body": "{\"spinResult\":{\"type\":5,\"reels\":\"three\"}}"})",
            "ErrorPopup"},
        PlayFault{"notJson", Kind::Fault,
                  R"({"path": "/spin", "status": 200, "body": "<html><body>busy</body></html>"})",
                  "ErrorPopup"},
        PlayFault{"serverError", Kind::Fault, R"({"path": "/spin", "status": 500})", "ErrorPopup"}),
    [](const ::testing::TestParamInfo<PlayFault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tovu::App
