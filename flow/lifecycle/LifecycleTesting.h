#pragma once

// Shared pieces of the lifecycle tests (included only by *_test.cpp files): a running engine with the popup
// service and the surfaced popups, a logger capture with recorded analytics, a game server client on a fake
// transport, a signed-in (or not) user manager, a recording progress indicator and a remote configuration
// of hand-set values, all registered in the service locator.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GameEvent.h"
#include "core/events/GameEventArg.h"
#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "flow/surfacing/ConnectionLostPopup.h"
#include "flow/surfacing/ForceUpdatePopup.h"
#include "flow/surfacing/SurfacingPopupTemplates.h"
#include "server/api/ApiService.h"
#include "server/api/ApiTestSupport.h"
#include "server/api/IApiService.h"
#include "server/config/IConfigService.h"
#include "server/models/UserModel.h"
#include "server/testing/ScriptedConfigService.h"
#include "server/timers/IProgressIndicatorService.h"
#include "server/user/UserManager.h"

namespace Tovu::Lifecycle::Testing {

// Keeps every start and stop as "start <id>" / "stop <id>".
class RecordingProgress : public Timers::IProgressIndicatorService {
public:
    std::vector<std::string> calls;
    void StartIndicator(const std::string& id) override { calls.push_back("start " + id); }
    void StopIndicator(const std::string& id) override { calls.push_back("stop " + id); }
};

class LifecycleTest : public UI::Testing::PopupSceneTest {
protected:
    static constexpr const char* kBase = "http://api.test";

    LifecycleTest() {
        Surfacing::RegisterSurfacingPopupTemplates(std::make_shared<User::UserModel>());
        service->map->list.push_back({UI::PopupType::Of<Surfacing::Scripts::ConnectionLostPopup>().fullName,
                                      Surfacing::SurfacingPopupPaths::ConnectionLostPopup});
        service->map->list.push_back({UI::PopupType::Of<Surfacing::Scripts::ForceUpdatePopup>().fullName,
                                      Surfacing::SurfacingPopupPaths::ForceUpdatePopup});

        auto owned = std::make_unique<Engine::FakeHttpTransport>();
        transport = owned.get();
        api->httpClient = std::make_shared<Engine::HttpClient>(std::move(owned));
        api->apiSettings = std::make_shared<Services::API::ApiSettings>();
        api->apiSettings->url = kBase;
        api->apiSettings->timeout = 7;
        api->versionStatus = std::make_shared<Core::IntVar>();
        Engine::Application::set_version("1.4.2");

        capture = std::make_unique<Tovu::Testing::TestLogCapture>();
        auto locator = Services::ServiceLocator::Current();
        locator->Register<Services::IPopupService>(service);
        locator->Register<Services::IAuthService>(auth);
        locator->Register<Managers::UserManager>(users);
        locator->Register<Services::IApiService>(api);
        locator->Register<Timers::IProgressIndicatorService>(progress);
        config->defaultWhenMissing = true;
        locator->Register<Services::IConfigService>(config);
        users->isTovuLoggedIn = true;
    }
    ~LifecycleTest() override { capture.reset(); }

    // No test here expects a failure to escape an engine callback.
    void TearDown() override {
        for (const auto& failure : failures) {
            ADD_FAILURE() << "escaped: " << failure;
        }
    }

    void SignOut() { users->isTovuLoggedIn = false; }

    // The requests sent so far, as paths.
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (const auto& r : transport->requests()) {
            out.push_back(r.url.substr(std::string(kBase).size()));
        }
        return out;
    }
    void Reply(const std::string& path, long status, const std::string& body = "{}") {
        transport->EnqueueReply(Engine::HttpMethod::Post, kBase + path, status, body);
        api->httpClient->Poll();
    }
    void FailConnection(const std::string& path) {
        transport->Enqueue(
            Engine::HttpMethod::Post, kBase + path,
            Engine::HttpResponse::Failure(Engine::HttpFailure::Network, "Could not connect to server"));
        api->httpClient->Poll();
    }

    template <class T>
    T* Top() const {
        return service->popups().empty() ? nullptr : dynamic_cast<T*>(service->popups().back().Get());
    }
    std::size_t OpenCount() const { return service->OpenPopups().size(); }
    // The player closes the top popup (its close action), then a frame passes.
    void CloseTop() {
        EXPECT_TRUE(service->HandleBackButton());
        h.Tick();
    }

    std::vector<std::string> AnalyticsNames() const { return capture->analytics().Names(); }

    std::unique_ptr<Tovu::Testing::TestLogCapture> capture;
    std::shared_ptr<Services::API::Testing::FakeTokenAuthService> auth =
        std::make_shared<Services::API::Testing::FakeTokenAuthService>();
    std::shared_ptr<Managers::UserManager> users = std::make_shared<Managers::UserManager>();
    std::shared_ptr<Services::API::ApiService> api = std::make_shared<Services::API::ApiService>();
    Engine::FakeHttpTransport* transport = nullptr;
    std::shared_ptr<RecordingProgress> progress = std::make_shared<RecordingProgress>();
    // Hand-set values (numbers as decimal text); a key without one reads as the caller's default.
    std::shared_ptr<Tovu::Testing::ScriptedConfigService> config =
        std::make_shared<Tovu::Testing::ScriptedConfigService>();
};

}  // namespace Tovu::Lifecycle::Testing
