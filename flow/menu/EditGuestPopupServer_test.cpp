// The guest profile editor against the local server: the cleaned name and the chosen avatar are taken, and
// the player block of the reply reaches the player model.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "engine/device/Application.h"
#include "engine/net/HttpClient.h"
#include "flow/menu/EditGuestPopup.h"
#include "flow/menu/SideMenuPopupTemplates.h"
#include "server/api/ApiService.h"
#include "server/api/ApiSettings.h"
#include "server/messages/LoginRequest.h"
#include "server/messages/LoginResponse.h"
#include "server/state/StateTestSupport.h"
#include "server/testing/ScriptedConfigService.h"
#include "server/testing/ServerTokenAuth.h"
#include "testserver/Server.h"

namespace Tovu::SideMenu {
namespace {

// Runs the editor over real HTTP against a server started in the same process, with a guest
// already logged in. The server, client, token source, API service and wired player state are
// built in that order, each relying on the ones before, and the destructor takes them down by
// hand.
class EditGuestPopupServerTest : public UI::Testing::PopupSceneTest {
protected:
    // The service locator must be initialised before the token source can be registered with it,
    // and the state is wired before the login so that the login reply has a model to fill.
    EditGuestPopupServerTest() {
        TestServer::Server::Options options;
        options.secret = "edit-guest-tests-secret";
        options.seed = 5;
        options.startTimeMs = 1767225600000;
        // Started before anything asks for BaseUrl, which the token source, the API settings and
        // the avatar addresses all use.
        server = std::make_unique<TestServer::Server>(options);
        server->Start();
        Services::ServiceLocator::Initialize();
        http = std::make_shared<Engine::HttpClient>();
        auth = std::make_shared<Services::Testing::ServerTokenAuth>(*http, server->BaseUrl());
        Services::ServiceLocator::Current()->Register<Services::IAuthService>(auth);
        api = std::make_shared<Services::API::ApiService>();
        api->httpClient = http;
        api->apiSettings = std::make_shared<Services::API::ApiSettings>();
        api->apiSettings->url = server->BaseUrl();
        api->apiSettings->timeout = 10;
        Engine::Application::set_version("1.0.0");
        wired = std::make_unique<Services::Testing::WiredState>(api);
        auto login = api->LoginGuestUser({});
        // Nothing drives the client on its own here, so the login promise settles only while
        // Settle polls.
        Settle();
        EXPECT_TRUE(login.IsResolved());
        // Two avatars hosted by the test server itself, written as the JSON the picker reads when
        // it is enabled.
        config->values["guest_avatars"] =
            R"({"guestAvatarsUrls": [")" + Avatar(1) + R"(", ")" + Avatar(2) + R"("]})";
    }
    // Cancels requests in flight while their handlers' targets still exist, then detaches the
    // client and drops the state and services. The server stops last, once the client has been
    // released.
    ~EditGuestPopupServerTest() override {
        http->CancelAll();
        api->httpClient = nullptr;
        wired.reset();
        Services::ServiceLocator::set_Current(nullptr);
        auth.reset();
        http.reset();
        server->Stop();
    }

    std::string Avatar(int n) const {
        return server->BaseUrl() + "/bundles/avatars/avatar" + std::to_string(n) + ".png";
    }

    // Polls until no request is pending. The 20 second deadline turns a stuck request into a
    // failed expectation rather than a hung run.
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (http->pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            http->Poll(20);
        }
    }

    std::unique_ptr<TestServer::Server> server;
    std::shared_ptr<Engine::HttpClient> http;
    std::shared_ptr<Services::Testing::ServerTokenAuth> auth;
    std::shared_ptr<Services::API::ApiService> api;
    std::unique_ptr<Services::Testing::WiredState> wired;
    std::shared_ptr<Tovu::Testing::ScriptedConfigService> config =
        std::make_shared<Tovu::Testing::ScriptedConfigService>();
};

TEST_F(EditGuestPopupServerTest, TheServerTakesTheCleanedNameAndTheChosenAvatar) {
    const std::shared_ptr<User::UserModel> user = wired->state->userModel;
    SideMenuTemplateAssets assets;
    assets.userModel = user;
    assets.apiService = api;
    assets.configService = config;
    RegisterSideMenuPopupTemplates(assets);
    Engine::GameObject* root = Engine::TemplateRegistry::Shared().Instantiate(
        SideMenuPopupPaths::EditGuestPopup, canvas->transform());
    auto* popup = root->GetComponent<EditGuestPopup>();
    bool closed = false;
    popup->ShowPopup().Then([&] { closed = true; });
    h.Tick();

    // Longer than the server allows until it is trimmed and cut.
    popup->inputField->set_text("   Marguerite Delacroix-Fontaine  ");
    popup->avatarSelection->Next();
    // Read before the save, so the later check doesn't depend on the picker once the editor has
    // closed.
    const std::string chosen = popup->avatarSelection->GetSelectedAvatarUrl();
    Click(popup->saveButton.Get());
    // Closing may take several rounds of replies and frames, so the two alternate until the
    // popup's promise resolves, for at most 120 rounds.
    for (int i = 0; i < 120 && !closed; ++i) {
        Settle();
        h.Tick();
    }
    EXPECT_TRUE(closed);
    // The trimmed name has 29 characters; the first 20 end exactly after "Delacroix", dropping
    // "-Fontaine".
    EXPECT_EQ(user->GetUserName(), "Marguerite Delacroix");
    EXPECT_EQ(user->profileImageUrl->value, chosen);
}

}  // namespace
}  // namespace Tovu::SideMenu
