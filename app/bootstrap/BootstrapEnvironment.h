#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "platform/remoteconfig/IRemoteConfig.h"
#include "platform/social/IAppleSignIn.h"

namespace Tovu::Services {

// What the bootstrapper cannot find in built-in resources because it differs per run: the game server's
// address, the HTTP client the game's requests go through, and the hosted services chosen by the app.
// Anything left empty leaves the service that needs it without it (its first use then fails with its own
// message), which is what unit tests that register their own services want.
struct BootstrapEnvironment {
    std::shared_ptr<Engine::HttpClient> http;
    std::string serverUrl;
    int requestTimeoutSeconds = 10;
    std::shared_ptr<Platform::IRemoteConfig> remoteConfig;
    std::shared_ptr<Platform::IAppleSignIn> appleSignIn;
};

}  // namespace Tovu::Services
