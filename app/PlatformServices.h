#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/net/IHttpTransport.h"
#include "engine/net/ImageCache.h"
#include "engine/render/SdlImageDecoder.h"
#include "engine/time/Clock.h"
#include "platform/analytics/AnalyticsFileWriter.h"
#include "platform/analytics/LocalAppsFlyerClient.h"
#include "platform/analytics/LocalFirebaseAnalyticsClient.h"
#include "platform/analytics/LocalMixpanelClient.h"
#include "platform/auth/LocalAuthClient.h"
#include "platform/crashlog/ICrashReporter.h"
#include "platform/remoteconfig/HttpRemoteConfig.h"
#include "platform/social/LocalAppleSignIn.h"
#include "platform/social/LocalFacebookClient.h"

namespace Tovu::App {

// Where the hosted services live for this run and where their state is kept.
struct PlatformSettings {
    // The game server, which also serves the sign-in service, the remote configuration, the social
    // directory and the asset packs.
    std::string serverUrl;
    // Stored settings, caches and the crash log go under here.
    std::filesystem::path dataDir;
    // Packs that come with the game (may not exist).
    std::filesystem::path shippedPacksDir;
    // The analytics project's token, from the client configuration ($TOVU_MIXPANEL_TOKEN for the app). It
    // goes to the analytics client only and is never written down or logged.
    std::string mixpanelToken;
};

// The hosted services of the game over the local stand-ins that speak to the game server: one HTTP client
// for everything, the sign-in client, Facebook and Apple sign-in over the local social directory, remote
// configuration over HTTP, the picture cache, the crash log, and the three analytics clients, which write
// every call to <data dir>/analytics/<service>.jsonl in the background; each polled once a frame.
// Constructing it hands them to the game's static entry points (sign-in, Facebook, web requests, pictures,
// asset packs, crash log); destroying it takes them back, so it must outlive the scenes that use them. Main
// thread only.
class PlatformServices {
public:
    // `transport` carries every request (the app wraps the curl transport to trace requests); null: curl.
    PlatformServices(Engine::Engine& engine, const Engine::IClock& clock, PlatformSettings settings,
                     std::unique_ptr<Engine::IHttpTransport> transport = nullptr);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    const std::shared_ptr<Engine::HttpClient>& http() const { return http_; }
    const std::shared_ptr<Platform::HttpRemoteConfig>& remoteConfig() const { return remoteConfig_; }
    const std::shared_ptr<Platform::LocalAppleSignIn>& appleSignIn() const { return apple_; }
    const std::shared_ptr<Platform::LocalFacebookClient>& facebook() const { return facebook_; }
    const std::shared_ptr<Platform::LocalAuthClient>& auth() const { return auth_; }
    const PlatformSettings& settings() const { return settings_; }
    const std::shared_ptr<Platform::LocalFirebaseAnalyticsClient>& firebaseAnalytics() const {
        return firebase_;
    }
    const std::shared_ptr<Platform::LocalMixpanelClient>& mixpanel() const { return mixpanel_; }
    const std::shared_ptr<Platform::LocalAppsFlyerClient>& appsFlyer() const { return appsFlyer_; }
    const std::shared_ptr<Platform::AnalyticsFileWriter>& analyticsWriter() const { return analyticsWriter_; }

private:
    Engine::Engine& engine_;
    PlatformSettings settings_;
    std::shared_ptr<Engine::HttpClient> http_;
    std::shared_ptr<Platform::LocalAuthClient> auth_;
    std::shared_ptr<Platform::LocalFacebookClient> facebook_;
    std::shared_ptr<Platform::LocalAppleSignIn> apple_;
    std::shared_ptr<Platform::HttpRemoteConfig> remoteConfig_;
    Engine::SdlImageDecoder decoder_;
    std::unique_ptr<Engine::ImageCache> images_;
    std::shared_ptr<Platform::ICrashReporter> crashReporter_;
    std::shared_ptr<Platform::AnalyticsFileWriter> analyticsWriter_;
    std::shared_ptr<Platform::LocalFirebaseAnalyticsClient> firebase_;
    std::shared_ptr<Platform::LocalMixpanelClient> mixpanel_;
    std::shared_ptr<Platform::LocalAppsFlyerClient> appsFlyer_;
    std::vector<Engine::Engine::HandlerId> pollers_;
};

}  // namespace Tovu::App
