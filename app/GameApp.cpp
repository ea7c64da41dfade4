/*
 * Puts the whole game together, runs it and takes it apart again. Data folder, trace and server
 * come first, since a failure there can still end the run with a message and exit code 1. Then the
 * engine, the platform services and the scenes are built on top of each other, and the frame loop
 * runs until the engine quits. Teardown goes through the same layers by hand, because scene
 * components still use the services, and the services use the platform beneath them.
 */
#include "app/GameApp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/AnalyticsBackEnds.h"
#include "app/AutoSpins.h"
#include "app/EmbeddedServer.h"
#include "app/FrameLoop.h"
#include "app/GameScenes.h"
#include "app/GameSetup.h"
#include "app/PlatformServices.h"
#include "app/ScriptedPresses.h"
#include "app/TraceWriter.h"
#include "app/bootstrap/Bootstrapper.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "engine/device/Application.h"
#include "engine/device/Prefs.h"
#include "engine/device/SqlitePrefsStore.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderPhaseHook.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/render/TtfGlyphMetrics.h"
#include "engine/time/Clock.h"
#include "server/assets/AssetLoader.h"

namespace Tovu::App {

using namespace Tovu::Engine;

namespace {
bool HasDisplay() {
    // A variable that is set but empty counts as not set.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    // A video driver chosen by hand (dummy, offscreen, kmsdrm...) counts: whoever chose it wants a window.
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// A window that cannot be opened is not fatal: the null result sends Run down its headless path.
std::unique_ptr<SdlWindowRenderer> OpenWindow(Engine::Engine& engine) {
    try {
        return std::make_unique<SdlWindowRenderer>(&engine);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovu: no window (%s); running headless\n", e.what());
        return nullptr;
    }
}

// The version this build reports to the game server.
constexpr const char* kGameVersion = "1.0.0";

// "127.0.0.1:8080" from "http://127.0.0.1:8080/api" (the default port of the scheme when none is given).
std::string HostAndPort(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) {
        return {};
    }
    std::string rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find('/'));
    if (rest.find(':') == std::string::npos) {
        rest += url.rfind("https", 0) == 0 ? ":443" : ":80";
    }
    return rest;
}

// Why a file could not be written there, as far as the file system tells.
std::string WhyNotWritable(const std::string& path) {
    // Called after a save has failed, so it only looks for a likely cause, from the folder inward.
    // A bare name such as "out.png" has no parent path, so the current folder is checked. The
    // error_code overloads keep the checks from throwing.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    if (!std::filesystem::exists(folder, ec)) {
        return "no folder " + folder.string();
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        return folder.string() + " is not a folder";
    }
    if (std::filesystem::is_directory(path, ec)) {
        return "it is a folder";
    }
    return "the folder is not writable or the picture could not be encoded";
}

// Draws the scenes as they stand, so it has to run before they are unloaded. Every std::exception
// is turned into a message and false, so a failed picture cannot skip the shutdown that follows.
bool WriteSnapshot(const std::string& path) {
    try {
        OffscreenRenderer offscreen;
        offscreen.RenderFrame();
        if (!offscreen.SavePng(path)) {
            std::fprintf(stderr, "tovu: no snapshot: cannot write %s (%s)\n", path.c_str(),
                         WhyNotWritable(path).c_str());
            return false;
        }
        std::printf("tovu: snapshot written to %s\n", path.c_str());
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovu: no snapshot: %s\n", e.what());
        return false;
    }
}
}  // namespace

std::filesystem::path GameApp::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute path is accepted; a relative one would move the data with the folder the
    // game is started from. The same test guards HOME, and with neither usable the data goes into
    // .tovu under the current folder.
    if (xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / "tovu";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "tovu";
    }
    return std::filesystem::current_path() / ".tovu";
}

// Returns 0 after a normal run, and 1 when the data folder, trace or server cannot be set up or a
// requested snapshot was not written.
int GameApp::Run(const AppOptions& options) {
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "tovu: cannot use the data folder %s: %s\n", dataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    const std::filesystem::path resources = GameSetup::ResourcesDir();

    // Declared outside the engine's block so that both outlive the engine: the raw trace pointers
    // handed out below stay valid, and the local server can answer until the game is gone.
    std::unique_ptr<TraceWriter> trace;
    std::unique_ptr<EmbeddedServer> embedded;
    std::string serverUrl = options.serverUrl;
    try {
        if (!options.tracePath.empty()) {
            trace = std::make_unique<TraceWriter>(options.tracePath);
        }
        // An empty address means the local server. It is started here because its port, and so the
        // address used by everything below, is known only once it runs.
        if (serverUrl.empty()) {
            embedded = std::make_unique<EmbeddedServer>(dataDir / "server", resources / "bundles",
                                                        options.serverConfigPath);
            serverUrl = embedded->BaseUrl();
            std::printf("tovu: local server at %s\n", serverUrl.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovu: %s\n", e.what());
        return 1;
    }

    Prefs::UseStore(std::make_shared<SqlitePrefsStore>((dataDir / "prefs.db").string()));
    Application::set_version(kGameVersion);
    GameSetup::Register(resources);

    RealClock clock;
    int exitCode = 0;
    {
        // The inner block ends the engine's life before the preferences are flushed. The clock is
        // declared outside it because the engine is built on it.
        Engine::Engine engine(clock);
        // Labels lay out with the fonts they are drawn with, in a window or not.
        if (!TtfGlyphMetrics::Install()) {
            std::fprintf(stderr, "tovu: the fonts are missing; text lays out with stand-in measures\n");
        }
        auto curl = std::make_unique<CurlHttpTransport>();
        // Between frames the loop waits on this transport directly, beneath the trace's wrapper.
        IHttpTransport* network = curl.get();
        // The raw pointer was taken first because this move leaves `curl` empty. It is used only
        // by the frame loop, which ends before the platform that receives the transport is reset.
        std::unique_ptr<IHttpTransport> transport = std::move(curl);
        if (trace) {
            transport = trace->Wrap(std::move(transport));
        }
        PlatformSettings platformSettings;
        platformSettings.serverUrl = serverUrl;
        platformSettings.dataDir = dataDir;
        platformSettings.shippedPacksDir = resources / "packs";
        if (const char* token = std::getenv("TOVU_MIXPANEL_TOKEN")) {
            platformSettings.mixpanelToken = token;
        }
        auto platform =
            std::make_unique<PlatformServices>(engine, clock, platformSettings, std::move(transport));

        Services::BootstrapEnvironment environment;
        environment.http = platform->http();
        environment.serverUrl = serverUrl;
        environment.remoteConfig = platform->remoteConfig();
        environment.appleSignIn = platform->appleSignIn();
        Services::Bootstrapper::Configure(environment);

        GameSceneSettings sceneSettings;
        sceneSettings.pingAddress = HostAndPort(serverUrl);
        sceneSettings.trace = trace.get();
        // Captures the local unique_ptr by reference and builds the back ends only when called.
        // The platform therefore has to stay in place until the scenes are unloaded.
        sceneSettings.analyticsBackEnds = [&platform] { return AnalyticsBackEnds::Create(*platform); };
        GameScenes::Register(engine.scenes().registry(), sceneSettings);
        if (trace) {
            trace->Attach(engine);
        }
        // trace.get() is null without --trace. AutoSpins tests for that before each line it
        // writes.
        std::unique_ptr<ScriptedPresses> presses;
        if (!options.presses.empty()) {
            presses = std::make_unique<ScriptedPresses>(engine, options.presses, trace.get());
        }
        std::unique_ptr<AutoSpins> autoSpins;
        if (options.autoSpins) {
            autoSpins = std::make_unique<AutoSpins>(engine, *options.autoSpins, trace.get());
        }
        engine.scenes().LoadScene(0);

        std::unique_ptr<SdlWindowRenderer> window;
        // Three ways lead to headless: the option, no display, or a window that failed to open.
        // The code below therefore asks only whether `window` is set.
        if (!options.headless && HasDisplay()) {
            window = OpenWindow(engine);
        }
        // Headless, frames are still collected as they would be drawn, so the same code runs.
        std::unique_ptr<NullRenderer> null;
        // Declared after the renderer it refers to, so that it is destroyed first if an exception
        // leaves this block.
        std::unique_ptr<RenderPhaseHook> hook;
        if (window) {
            std::printf("tovu: window open (%dx%d pixels)\n", window->pixelWidth(), window->pixelHeight());
            // Sound is opened only along with a window. A missing sound card gives a message and
            // the game goes on.
            if (!AudioSystem::Of(engine).OpenDefaultDevice()) {
                std::fprintf(stderr, "tovu: no sound card; playing silently\n");
            }
        } else {
            std::printf("tovu: headless\n");
            null = std::make_unique<NullRenderer>();
            hook = std::make_unique<RenderPhaseHook>(engine, *null);
        }
        std::fflush(stdout);

        FrameLoop::Options loop;
        loop.exitAfterSeconds = options.exitAfterSeconds;
        loop.unpaced = options.unpaced;
        loop.network = network;
        FrameLoop::Run(engine, loop);

        // Taken while the scenes are still loaded. A failure only sets the exit code, so the
        // shutdown below still runs in full.
        if (!options.snapshotPath.empty() && !WriteSnapshot(options.snapshotPath)) {
            exitCode = 1;
        }
        // These act on the scenes from the engine's frames, so they go before either is taken
        // down; AutoSpins removes its handler from the engine in its destructor.
        presses.reset();
        autoSpins.reset();
        if (trace) {
            trace->Detach();
        }
        // Scenes first (their components still reach the services), then the services, then the hosted
        // services and the HTTP client under them.
        engine.scenes().UnloadAll();
        Services::Bootstrapper::Shutdown();
        Assets::AssetLoader::Shutdown();
        Engine::AssetDatabase::Shared().Clear();
        // The hook and the window were both given the engine, so they are released while it still
        // exists. The platform goes last, after everything that was handed its clients.
        hook.reset();
        window.reset();
        platform.reset();
    }
    // Comes after the engine's block, so values stored during teardown are written too. Flush has
    // to come before Reset, which lets go of the store.
    Prefs::Flush();
    Prefs::Reset();
    return exitCode;
}

}  // namespace Tovu::App
