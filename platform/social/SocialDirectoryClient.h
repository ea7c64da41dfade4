#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/net/HttpClient.h"
#include "engine/time/Clock.h"
#include "platform/auth/TimedHttp.h"

namespace Tovu::Platform {

// A test identity of the local social directory.
struct SocialIdentityInfo {
    std::string provider;  // "facebook.com", "apple.com"
    std::string id;
    std::string name;
};

// What the directory issues for an identity: the credential the provider would hand the app.
struct SocialTokenGrant {
    std::string provider;
    std::string userId;
    std::string name;
    std::string email;
    // The access token (Facebook) or the ID token (Apple). A secret.
    std::string token;
    std::vector<std::string> permissions;  // Facebook
    double expiresInSeconds = 0;
};

// The local social directory ("/auth/social/..." of the local server), which stands in for the two social
// sign-in providers. Failures reject with SocialLoginException (inner TimeoutException on a time-out) or
// OperationCanceledException after CancelAll. The HttpClient and the clock must outlive it.
class SocialDirectoryClient {
public:
    // Throws ArgumentException when the base address is not http or https.
    SocialDirectoryClient(Engine::HttpClient& http, const Engine::IClock& clock, std::string baseUrl,
                          double timeoutSeconds);

    // The configured test identities of every provider, in the directory's order.
    Engine::Promise<std::vector<SocialIdentityInfo>> ListIdentities();
    // The identity a login picks: the one named in the stored setting `identityPrefsKey`, else the first
    // configured identity of `provider`; `providerLabel` names the provider in the failure.
    Engine::Promise<std::string> ChooseIdentity(const std::string& provider,
                                                const std::string& identityPrefsKey,
                                                const std::string& providerLabel);
    // A credential for the identity. `nonce` (Apple) is what the provider's request carried: the SHA-256 of
    // the raw nonce, which the ID token then names.
    Engine::Promise<SocialTokenGrant> Issue(const std::string& provider, const std::string& id,
                                            const std::string& nonce = {});

    // Time-outs; once a frame.
    void Update() { requests_.Update(); }
    void CancelAll() { requests_.CancelAll(); }
    std::size_t pendingCount() const { return requests_.pendingCount(); }
    const Engine::IClock& clock() const { return requests_.clock(); }

private:
    Engine::Promise<Engine::HttpResponse> Send(Engine::HttpMethod method, const std::string& path,
                                               const std::string& body);

    TimedHttp requests_;
    std::string baseUrl_;
    double timeoutSeconds_;
};

}  // namespace Tovu::Platform
