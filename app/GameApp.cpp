#include "app/GameApp.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/FrameLoop.h"
#include "app/PlaceholderScene.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Exception.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderPhaseHook.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/render/TtfGlyphMetrics.h"
#include "engine/time/Clock.h"

namespace Tovu::App {

using namespace Tovu::Engine;

namespace {
bool HasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    // A video driver chosen by hand (dummy, offscreen, kmsdrm...) counts: whoever chose it wants a window.
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

std::unique_ptr<SdlWindowRenderer> OpenWindow(Engine::Engine& engine) {
    try {
        return std::make_unique<SdlWindowRenderer>(&engine);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovu: no window (%s); running headless\n", e.what());
        return nullptr;
    }
}

bool WriteSnapshot(const std::string& path) {
    try {
        OffscreenRenderer offscreen;
        offscreen.RenderFrame();
        if (!offscreen.SavePng(path)) {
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

int GameApp::Run(const AppOptions& options) {
    RealClock clock;
    int exitCode = 0;
    {
        Engine::Engine engine(clock);
        // Labels lay out with the fonts they are drawn with, in a window or not.
        if (!TtfGlyphMetrics::Install()) {
            std::fprintf(stderr, "tovu: the fonts are missing; text lays out with stand-in measures\n");
        }
        PlaceholderScene::Register(engine.scenes().registry());
        engine.scenes().LoadScene(PlaceholderScene::kName);

        std::unique_ptr<SdlWindowRenderer> window;
        if (!options.headless && HasDisplay()) {
            window = OpenWindow(engine);
        }
        // Headless, frames are still collected as they would be drawn, so the same code runs.
        std::unique_ptr<NullRenderer> null;
        std::unique_ptr<RenderPhaseHook> hook;
        if (window) {
            std::printf("tovu: window open (%dx%d pixels)\n", window->pixelWidth(), window->pixelHeight());
            if (!AudioSystem::Of(engine).OpenDefaultDevice()) {
                std::fprintf(stderr, "tovu: no sound card; playing silently\n");
            }
        } else {
            std::printf("tovu: headless\n");
            null = std::make_unique<NullRenderer>();
            hook = std::make_unique<RenderPhaseHook>(engine, *null);
        }
        std::fflush(stdout);

        FrameLoop::Run(engine, options.exitAfterSeconds);

        if (!options.snapshotPath.empty() && !WriteSnapshot(options.snapshotPath)) {
            exitCode = 1;
        }
        hook.reset();
        window.reset();
    }
    return exitCode;
}

}  // namespace Tovu::App
