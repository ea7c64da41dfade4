/*
 * Creates the clients for the hosted services, connects them to the frame loop and hands them to
 * the static entry points that game code calls. Requests go through one shared HTTP client, and
 * the analytics clients share one file writer. The constructor builds from the bottom up: folders,
 * crash log, HTTP, service clients, then the entry points. The destructor first withdraws the
 * entry points, then stops the polling, and only then releases the clients.
 */
#include "app/PlatformServices.h"

#include <system_error>
#include <utility>

#include "core/images/ImageExtensions.h"
#include "engine/net/HttpPolling.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/FileCrashReporter.h"
#include "server/assets/AssetLoader.h"
#include "server/auth/FacebookUtils.h"
#include "server/auth/FirebaseUtils.h"
#include "server/web/WebRequest.h"

namespace Tovu::App {

// The settings parameter has been moved from by the time the body runs, so the body reads the
// member instead.
PlatformServices::PlatformServices(Engine::Engine& engine, const Engine::IClock& clock,
                                   PlatformSettings settings,
                                   std::unique_ptr<Engine::IHttpTransport> transport)
    : engine_(engine), settings_(std::move(settings)) {
    // Creating the folders also creates the data folder itself, which the crash log and analytics
    // writer below use. An error lands in the code and is not acted on, so a failure here does not
    // stop the start-up.
    std::error_code ec;
    std::filesystem::create_directories(settings_.dataDir / "cache" / "images", ec);
    std::filesystem::create_directories(settings_.dataDir / "cache" / "packs", ec);

    crashReporter_ = std::make_shared<Platform::FileCrashReporter>(settings_.dataDir / "crash.log");
    // Crash reporting is set up ahead of the network clients, so it is already in place while they
    // are built.
    Platform::CrashReporter::SetCurrent(crashReporter_);
    Platform::CrashReporter::AttachToUnhandledExceptions();

    analyticsWriter_ = std::make_shared<Platform::AnalyticsFileWriter>(settings_.dataDir);
    firebase_ = std::make_shared<Platform::LocalFirebaseAnalyticsClient>(analyticsWriter_);
    mixpanel_ = std::make_shared<Platform::LocalMixpanelClient>(analyticsWriter_);
    appsFlyer_ = std::make_shared<Platform::LocalAppsFlyerClient>(analyticsWriter_);

    // The pointer is tested before it is moved from; a null one selects the client's default
    // transport.
    http_ = transport ? std::make_shared<Engine::HttpClient>(std::move(transport))
                      : std::make_shared<Engine::HttpClient>();
    // Installed ahead of the hosted services' poller, so a reply that has arrived is handled
    // before time-outs are checked. Swapping the two could time out a request whose reply is
    // already there.
    pollers_.push_back(Engine::InstallHttpPolling(engine_, *http_));

    Platform::LocalAuthClientOptions authOptions;
    authOptions.baseUrl = settings_.serverUrl;
    auth_ = std::make_shared<Platform::LocalAuthClient>(*http_, clock, authOptions);
    Platform::LocalFacebookClientOptions facebookOptions;
    facebookOptions.baseUrl = settings_.serverUrl;
    facebook_ = std::make_shared<Platform::LocalFacebookClient>(*http_, clock, facebookOptions);
    Platform::LocalAppleSignInOptions appleOptions;
    appleOptions.baseUrl = settings_.serverUrl;
    apple_ = std::make_shared<Platform::LocalAppleSignIn>(*http_, clock, appleOptions);
    Platform::HttpRemoteConfigOptions configOptions;
    configOptions.baseUrl = settings_.serverUrl;
    remoteConfig_ = std::make_shared<Platform::HttpRemoteConfig>(*http_, clock, configOptions);
    // Time-outs of the hosted services are checked once a frame, after the HTTP replies of that frame.
    pollers_.push_back(engine_.AddFramePoller("HostedServices", [this] {
        // The callback captures this object and uses the clients unchecked, so it must be removed
        // before any of them is released.
        auth_->Update();
        facebook_->Update();
        apple_->Update();
        remoteConfig_->Update();
    }));

    images_ = std::make_unique<Engine::ImageCache>(*http_, decoder_, settings_.dataDir / "cache" / "images");
    // The picture cache is passed as a plain pointer and stays owned by this object, as do the
    // HTTP client and decoder given to the web requests below. The destructor has to clear these
    // pointers.
    Extensions::ImageExtensions::UseCache(images_.get());
    Services::FirebaseUtils::SetAuth(auth_);
    Services::FacebookUtils::SetClient(facebook_);
    Utils::WebRequest::Configure(http_.get(), &decoder_);
    Assets::AssetLoaderEnvironment packs;
    packs.http = http_.get();
    packs.cacheDir = settings_.dataDir / "cache" / "packs";
    packs.shippedDir = settings_.shippedPacksDir;
    packs.engine = &engine_;
    Assets::AssetLoader::SetEnvironment(packs);
}

PlatformServices::~PlatformServices() {
    // The entry points are cleared in the reverse order of their setting, while everything they
    // refer to still exists.
    Assets::AssetLoader::SetEnvironment({});
    Utils::WebRequest::Configure(nullptr, nullptr);
    Services::FacebookUtils::SetClient(nullptr);
    Services::FirebaseUtils::SetAuth(nullptr);
    Extensions::ImageExtensions::UseCache(nullptr);
    // This covers both the HTTP polling and the hosted services' poller; after it no frame can
    // reach the clients.
    for (auto id : pollers_) {
        engine_.RemovePhaseHandler(id);
    }
    // The cache and the service clients were built on the HTTP client, so they go first and it
    // goes last.
    images_.reset();
    remoteConfig_.reset();
    apple_.reset();
    facebook_.reset();
    auth_.reset();
    http_.reset();
    // Crash reporting is withdrawn at the very end, so it stays attached during the steps above.
    Platform::CrashReporter::DetachFromUnhandledExceptions();
    Platform::CrashReporter::SetCurrent(nullptr);
}

}  // namespace Tovu::App
