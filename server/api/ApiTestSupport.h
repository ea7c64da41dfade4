/*
 * Gives the API tests an ApiService that runs without network or sign-in and answers within the
 * call that delivers the reply. FakeApi wires the service to a fake transport and registers the
 * fake authentication in the service locator, where it stands in as IAuthService. A test first
 * starts an operation, then calls Reply or Fail, which queue one answer and poll the client so
 * that the promise settles before they return.
 */
#pragma once

#include <memory>
#include <string>

#include "core/services/ServiceLocator.h"
#include "engine/async/Promise.h"
#include "engine/base/Exception.h"
#include "engine/device/Application.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "server/api/ApiService.h"
#include "server/auth/IAuthService.h"

namespace Tovu::Services::API::Testing {

// An authentication service that hands out a fixed ID token (or fails), counting the fetches.
class FakeTokenAuthService final : public IAuthService {
public:
    // Distinctive enough that finding it in a log can only mean the token itself was written
    // there.
    std::string token = "id-token-7f3a9c-not-for-logs";
    bool fail = false;
    // Stays true once any fetch has asked for a forced refresh, whatever later fetches ask.
    bool forcedRefreshSeen = false;
    int tokenRequests = 0;

    bool IsLoggedIn() const override { return !fail; }
    bool IsGuestLoggedIn() const override { return !fail; }
    bool IsFacebookLoggedIn() const override { return false; }
    bool IsAppleLoggedIn() const override { return false; }
    std::optional<Platform::AuthProviderInfo> GetAppleUserInfo() const override { return std::nullopt; }
    Engine::Promise<std::string> LoginAsFacebook(const std::string&) override { return GetUserToken(false); }
    std::string PrepareAppleNonce() override { return {}; }
    Engine::Promise<std::string> LoginAsApple(const std::string&) override { return GetUserToken(false); }
    // Hands back its argument without going through GetUserToken, so it neither counts as a fetch
    // nor obeys the fail flag.
    Engine::Promise<std::string> LinkWithFacebook(const std::string& t) override {
        return Engine::Promise<std::string>::Resolved(t);
    }
    Engine::Promise<std::string> LoginAsGuest() override { return GetUserToken(false); }
    Engine::Promise<std::string> GetUserToken(bool forceRefresh) override {
        // Counted before the outcome is chosen, so failed fetches count too, as do the three
        // sign-ins that come through here.
        ++tokenRequests;
        forcedRefreshSeen = forcedRefreshSeen || forceRefresh;
        if (fail) {
            return Engine::Promise<std::string>::Rejected(
                Engine::InvalidOperationException("no signed-in user"));
        }
        return Engine::Promise<std::string>::Resolved(token);
    }
    void SignOut() override {}
};

// An ApiService over a FakeHttpTransport at "http://api.test", with a FakeTokenAuthService in a fresh
// service locator.
struct FakeApi {
    static constexpr const char* kBase = "http://api.test";

    std::shared_ptr<FakeTokenAuthService> auth = std::make_shared<FakeTokenAuthService>();
    // Not owned: the HttpClient holds the transport, so this pointer is good only while that
    // client lives.
    Engine::FakeHttpTransport* transport = nullptr;
    std::shared_ptr<ApiService> api = std::make_shared<ApiService>();

    FakeApi() {
        // The locator has to exist before Register, which goes through Current().
        ServiceLocator::Initialize();
        ServiceLocator::Current()->Register<IAuthService>(auth);
        auto owned = std::make_unique<Engine::FakeHttpTransport>();
        // Taken before the move on the next line, which leaves the unique_ptr empty.
        transport = owned.get();
        api->httpClient = std::make_shared<Engine::HttpClient>(std::move(owned));
        api->apiSettings = std::make_shared<ApiSettings>();
        api->apiSettings->url = kBase;
        api->apiSettings->timeout = 7;
        Engine::Application::set_version("1.4.2");
    }
    // The current locator is shared by the whole process, so it is cleared for the next test, and
    // two FakeApi objects must not overlap.
    ~FakeApi() { ServiceLocator::set_Current(nullptr); }

    void Reply(const std::string& path, long status, std::string body,
               std::vector<Engine::HttpHeader> headers = {}) {
        transport->EnqueueReply(Engine::HttpMethod::Post, kBase + path, status, std::move(body),
                                std::move(headers));
        api->httpClient->Poll();
    }
    void Fail(const std::string& path, Engine::HttpFailure failure) {
        transport->Enqueue(Engine::HttpMethod::Post, kBase + path,
                           Engine::HttpResponse::Failure(failure, "Could not connect to server"));
        api->httpClient->Poll();
    }
};

// Gives the failure of a rejected promise, or null for a resolved one. Call it only once the
// promise has settled, because the handler writes to a local variable of this function.
template <class T>
std::exception_ptr FailureOf(const Engine::Promise<T>& promise) {
    std::exception_ptr failure;
    promise.Catch([&](const std::exception_ptr& e) { failure = e; });
    return failure;
}

}  // namespace Tovu::Services::API::Testing
