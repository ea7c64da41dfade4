// A game session in one process for the tests that cross folders: the local server started in-process, and
// one start of the game after another over the same device's stored settings, each with its own engine and
// services driven by frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameScenes.h"
#include "app/GameSetup.h"
#include "app/PlatformServices.h"
#include "app/ScriptedPresses.h"
#include "app/bootstrap/Bootstrapper.h"
#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "flow/loading/LoadingController.h"
#include "server/assets/AssetLoader.h"
#include "server/models/UserModel.h"
#include "server/shared/SharedAssets.h"
#include "testserver/Server.h"

namespace Tovu::App {

// A POST of a JSON body to the local server, polled for up to 10 s: its reply, none when it did not answer.
inline std::optional<Engine::HttpResponse> PostToServer(TestServer::Server& server, const std::string& path,
                                                        const std::string& body) {
    Engine::HttpClient http;
    auto reply = http.Post(server.BaseUrl() + path, body, {{"Content-Type", "application/json"}}, 10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (reply.IsPending() && std::chrono::steady_clock::now() < deadline) {
        http.Poll(20);
    }
    if (!reply.IsResolved()) {
        return std::nullopt;
    }
    return reply.value();
}

// The reply of one of the local server's test-control routes (null when it failed).
inline nlohmann::json Control(TestServer::Server& server, const std::string& route,
                              const nlohmann::json& body) {
    const auto reply = PostToServer(server, route, body.dump());
    if (!reply || reply->status != 200) {
        return nlohmann::json();
    }
    return nlohmann::json::parse(reply->body, nullptr, false);
}

// The player's counters, as the client shows them or as the server holds them.
struct Balances {
    std::int64_t gold = -1;
    std::int64_t spins = -1;
    std::int64_t shields = -1;
    bool operator==(const Balances&) const = default;
};
inline void PrintTo(const Balances& b, std::ostream* out) {
    *out << "{gold " << b.gold << ", spins " << b.spins << ", shields " << b.shields << "}";
}

// The server's record of the player `uid` (all -1 when it could not be read).
inline Balances ServerBalances(TestServer::Server& server, const std::string& uid) {
    const nlohmann::json player = Control(server, "/_test/player", {{"uid", uid}});
    if (!player.is_object() || !player.contains("player")) {
        return {};
    }
    const nlohmann::json& p = player["player"];
    return {p.value("gold", std::int64_t{-1}), p.value("spins", std::int64_t{-1}),
            p.value("shields", std::int64_t{-1})};
}

inline Balances ClientBalances() {
    const auto user = Services::SharedAssets::User();
    return {user->gold->value, user->spinConfig->value.balance, user->shieldModel->value.amount};
}

// The object of that name exists and shows.
inline bool Shows(const std::string& name) {
    const Engine::GameObject* object = Engine::GameObject::Find(name);
    return object != nullptr && object->activeInHierarchy();
}

class GameSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestServer::Server::Options options;
        options.secret = "game-session-tests-local-server-secret";
        options.seed = 11;
        options.testControl = true;
        ConfigureServer(options);
        server_ = std::make_unique<TestServer::Server>(options);
        server_->Start();
        dataDir_ = std::filesystem::path(::testing::TempDir()) /
                   ("tovu-session-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
    }
    // A fixture's own server options (a seed, fault controls, patched world data) before the server starts.
    virtual void ConfigureServer(TestServer::Server::Options&) {}

    void TearDown() override {
        server_->Stop();
        std::filesystem::remove_all(dataDir_);
    }

    // One start of the game: its own engine and services over the device's stored settings, which outlive it.
    struct Start {
        Engine::EngineHarness h;
        std::unique_ptr<PlatformServices> platform;
        std::unique_ptr<ScriptedPresses> presses;
        std::vector<std::string> loaded;
        std::vector<std::string> requests;

        Start(const std::string& serverUrl, const std::filesystem::path& dataDir,
              const std::shared_ptr<Engine::MemoryPrefsStore>& device, std::vector<std::string> press,
              GameSceneSettings sceneSettings = {}) {
            Services::Bootstrapper::ResetForTests();
            Loading::LoadingController::ResetStateForTests();
            Assets::AssetLoader::ResetInstanceForTests();
            Engine::Prefs::UseStore(device);
            GameSetup::Register(GameSetup::ResourcesDir());
            PlatformSettings settings;
            settings.serverUrl = serverUrl;
            settings.dataDir = dataDir;
            platform = std::make_unique<PlatformServices>(h.engine(), h.clock, settings);
            Services::BootstrapEnvironment env;
            env.http = platform->http();
            env.serverUrl = serverUrl;
            env.remoteConfig = platform->remoteConfig();
            env.appleSignIn = platform->appleSignIn();
            Services::Bootstrapper::Configure(env);
            GameScenes::Register(h.scenes().registry(), sceneSettings);
            h.scenes().sceneLoaded().Add(
                [this](Engine::Scene& scene, Engine::LoadSceneMode) { loaded.push_back(scene.name()); });
            if (!press.empty()) {
                presses = std::make_unique<ScriptedPresses>(h.engine(), std::move(press), nullptr);
            }
            h.scenes().LoadScene(0);
        }
        ~Start() {
            presses.reset();
            h.scenes().UnloadAll();
            Services::Bootstrapper::ResetForTests();
            Assets::AssetLoader::ResetInstanceForTests();
            platform.reset();
        }

        // Frames of 1/60 s until `done`, each waiting up to 5 ms for the server's replies; false when it
        // has not happened within `gameSeconds` of game time or 20 s of real time.
        template <class Pred>
        bool RunUntil(Pred done, double gameSeconds) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            const int frames = static_cast<int>(gameSeconds * 60);
            for (int i = 0; i < frames && !done(); ++i) {
                if (std::chrono::steady_clock::now() > deadline) {
                    return false;
                }
                platform->http()->Poll(5);
                h.Tick();
            }
            return done();
        }

        bool InGame() const {
            const auto* game = Engine::GameObject::FindWithTag(GameScenes::GameSceneRootTag);
            return game != nullptr &&
                   Loading::LoadingController::state == Loading::LoadingController::State::InGame;
        }
    };

    // Posts to one of the local server's test-control routes ("fault", "spin", "player", ...); its reply
    // body, with a test failure unless it answered 200.
    std::string TestControl(const std::string& route, const std::string& body) {
        const auto reply = PostToServer(*server_, "/_test/" + route, body);
        if (!reply) {
            ADD_FAILURE() << "/_test/" << route << " did not answer";
            return {};
        }
        EXPECT_EQ(reply->status, 200) << "/_test/" << route << ": " << reply->body;
        return reply->body;
    }
    // Arms a scripted failure of the local server ({"path", "count", "status", ...}).
    void ArmFault(const std::string& body) { TestControl("fault", body); }

    std::unique_ptr<TestServer::Server> server_;
    std::filesystem::path dataDir_;
    std::shared_ptr<Engine::MemoryPrefsStore> device_ = std::make_shared<Engine::MemoryPrefsStore>();
};

}  // namespace Tovu::App
