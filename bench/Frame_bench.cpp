// The cost of one frame of the real slot screen: the game started as the app starts it (the local server in
// the process, every service, a guest signed in and the welcome bonus collected, the game scene loaded), then
// frames timed one by one.
//   BM_GameSceneDrawList    building the UI draw list of the game scene (what a renderer reads each frame)
//   BM_IdleFrameHeadless    one frame of the idle slot screen with the headless renderer the app installs
//   BM_SpinFrameHeadless    one frame while the reels run (the spin button pressed again whenever idle)
//   BM_IdleFrameOffscreen   one frame of the idle slot screen drawn into a 540 x 960 picture by SDL's
//                           software renderer (run with SDL_VIDEODRIVER=dummy); its counters say how many
//                           stretched copies and hidden items the painter has per frame, and how many pixels
//                           of the frame differ from the same frame drawn without the painter's savings (0)
//   BM_IdleFrameOffscreenNoSavings  the same without the painter's savings (every texture blended and
//                           stretched on every draw, nothing skipped)
//   BM_IdleFramePaintSavings/b      the idle frame with some savings: bits 1 copying opaque textures, 2
//                           stretching once, 4 skipping hidden items
//   BM_PaintOpaqueBackground/s      one full-screen opaque background (a 1080 x 1920 picture shown at 540 x
//                           960), painted alone; /1 with the painter's savings, /0 without
//   BM_PaintTranslucentSprites/s    that background under 150 translucent sprites stretched from 128 to 96
//                           pixels; /1 with the savings, /0 without
// The game session is made once, by the first benchmark that needs it, and kept for the whole program: its
// start-up takes seconds, and the server and the engine are process-wide.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "app/GameSetup.h"
#include "app/PlatformServices.h"
#include "app/ScriptedPresses.h"
#include "app/bootstrap/Bootstrapper.h"
#include "engine/Engine.h"
#include "engine/data/Texture2D.h"
#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderPhaseHook.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TtfGlyphMetrics.h"
#include "engine/scene/Find.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDrawList.h"
#include "flow/loading/LoadingController.h"
#include "slot/controller/SlotController.h"
#include "testserver/Server.h"

namespace {

using namespace Tovu;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.f / 60.f;

// One start of the game, signed in as a new guest and on the slot screen, with the headless renderer the
// app installs when there is no window.
class GameSession {
public:
    GameSession()
        : dataDir_(std::filesystem::temp_directory_path() /
                   ("tovu-frame-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        const std::filesystem::path resources = App::GameSetup::ResourcesDir();
        // The game's own local server (as App::EmbeddedServer sets it up), with a player whose spins do not
        // run out while the spin frames are timed.
        TestServer::Server::Options serverOptions;
        serverOptions.dbPath = (dataDir_ / "world.db").string();
        serverOptions.secret = "frame-bench-local-server-secret";
        serverOptions.bundlesDir = (resources / "bundles").string();
        serverOptions.seed = 11;
        serverOptions.configPatch = R"({"spin": {"weights": {"attack": 0, "loot": 0}},)"
                                    R"( "player": {"spins": 1000000, "maxSpins": 1000000}})";
        server_ = std::make_unique<TestServer::Server>(serverOptions);
        server_->Start();
        Engine::Prefs::UseStore(std::make_shared<Engine::MemoryPrefsStore>());
        App::GameSetup::Register(resources);
        engine_ = std::make_unique<Engine::Engine>(clock_);
        Engine::TtfGlyphMetrics::Install();
        App::PlatformSettings settings;
        settings.serverUrl = server_->BaseUrl();
        settings.dataDir = dataDir_;
        settings.shippedPacksDir = resources / "packs";
        platform_ = std::make_unique<App::PlatformServices>(*engine_, clock_, settings);
        Services::BootstrapEnvironment environment;
        environment.http = platform_->http();
        environment.serverUrl = settings.serverUrl;
        environment.remoteConfig = platform_->remoteConfig();
        environment.appleSignIn = platform_->appleSignIn();
        Services::Bootstrapper::Configure(environment);
        App::GameScenes::Register(engine_->scenes().registry(), App::GameSceneSettings{});
        // Signed in as a new guest, and the welcome bonus collected, as a player would.
        presses_ = std::make_unique<App::ScriptedPresses>(
            *engine_, std::vector<std::string>{"GuestButton", "GuestButton", "TapToCollectButton"}, nullptr);
        engine_->scenes().LoadScene(0);
        UseHeadless();
        if (!RunUntil([&] { return InGame() && presses_->done(); }, 60)) {
            throw std::runtime_error("the game did not reach the slot screen");
        }
        presses_.reset();
        // The counters run up and the first animations settle.
        RunUntil([] { return false; }, 3);
    }

    // The headless renderer, as the app installs it without a window.
    void UseHeadless() {
        offscreenHook_.reset();
        hook_ = std::make_unique<Engine::RenderPhaseHook>(*engine_, null_);
    }
    // A 540 x 960 picture drawn every frame instead.
    void UseOffscreen() {
        hook_.reset();
        if (!offscreen_) {
            offscreen_ = std::make_unique<Engine::OffscreenRenderer>(540, 960);
        }
        offscreenHook_ = std::make_unique<Engine::RenderPhaseHook>(*engine_, *offscreen_);
    }

    // One frame, as the frame loop runs it (the replies of the server are collected in its Services phase).
    void Frame() {
        clock_.Advance(kFrame);
        engine_->Tick(kFrame);
    }

    // Frames (waiting up to 5 ms for the server before each) until `done` or `gameSeconds` have passed.
    template <class Pred>
    bool RunUntil(Pred done, double gameSeconds) {
        const int frames = static_cast<int>(gameSeconds * 60);
        for (int i = 0; i < frames && !done(); ++i) {
            platform_->http()->Poll(5);
            Frame();
        }
        return done();
    }

    static bool InGame() {
        return Engine::GameObject::FindWithTag(App::GameScenes::GameSceneRootTag) != nullptr &&
               Loading::LoadingController::state == Loading::LoadingController::State::InGame;
    }

    // Presses the spin button when the slot is idle; true when the reels run (now or already).
    bool Spinning() {
        auto* slot = Engine::FindObjectOfType<Slot::SlotController>();
        if (slot == nullptr) {
            return false;
        }
        if (slot->SpinningOrAutoSpin()) {
            return true;
        }
        Engine::GameObject* object = Engine::GameObject::Find("SpinButton");
        auto* button = object != nullptr && object->activeInHierarchy()
                           ? object->GetComponent<Engine::Button>()
                           : nullptr;
        if (button != nullptr && button->interactable()) {
            button->Press();
        }
        return false;
    }

    // Frames until the reels have stopped and the screen has settled for a second.
    void SettleIdle() {
        RunUntil(
            [] {
                auto* slot = Engine::FindObjectOfType<Slot::SlotController>();
                return slot == nullptr || !slot->SpinningOrAutoSpin();
            },
            30);
        RunUntil([] { return false; }, 1);
    }

    Engine::Vec2 PixelsPerUnit() const { return Engine::RenderTarget::PixelsPerUnit(540, 960); }
    Engine::OffscreenRenderer& offscreen() { return *offscreen_; }
    const std::shared_ptr<Engine::HttpClient>& http() const { return platform_->http(); }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<TestServer::Server> server_;
    Engine::FakeClock clock_;
    std::unique_ptr<Engine::Engine> engine_;
    std::unique_ptr<App::PlatformServices> platform_;
    std::unique_ptr<App::ScriptedPresses> presses_;
    Engine::NullRenderer null_;
    std::unique_ptr<Engine::RenderPhaseHook> hook_;
    std::unique_ptr<Engine::OffscreenRenderer> offscreen_;
    std::unique_ptr<Engine::RenderPhaseHook> offscreenHook_;
};

// Made on first use and never torn down: the engine, the services and the server thread live until the
// program ends, and tearing them down from a static destructor would race the process-wide state they use.
GameSession& Session() {
    static GameSession* session = new GameSession();
    return *session;
}

void BM_GameSceneDrawList(benchmark::State& state) {
    GameSession& session = Session();
    session.UseHeadless();
    session.SettleIdle();
    Engine::UiDrawList::Options options;
    options.pixelsPerUnit = session.PixelsPerUnit();
    options.textAsGlyphs = true;
    std::size_t items = 0;
    for (auto _ : state) {
        std::vector<Engine::UiDrawItem> list = Engine::UiDrawList::Build(options);
        items = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["items"] = static_cast<double>(items);
}

void BM_IdleFrameHeadless(benchmark::State& state) {
    GameSession& session = Session();
    session.UseHeadless();
    session.SettleIdle();
    for (auto _ : state) {
        session.Frame();
    }
}

void BM_SpinFrameHeadless(benchmark::State& state) {
    GameSession& session = Session();
    session.UseHeadless();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Frames outside a spin (pressing, waiting for the slot to take the press) are not timed.
        int waited = 0;
        while (!session.Spinning()) {
            if (++waited > 60 * 30) {
                state.SkipWithError("the slot took no spin for 30 s of game time");
                return;
            }
            session.http()->Poll(1);
            session.Frame();
        }
        session.http()->Poll(0);
        const auto start = Clock::now();
        session.Frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        ++frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
}

// The painter's savings all on, or all off.
Engine::OffscreenRenderer::Savings SavingsOn(bool on) {
    return Engine::OffscreenRenderer::Savings{on, on, on};
}

// Pixels (any channel) that differ between two pictures of the same size.
int DifferingPixels(const Engine::Texture2D& a, const Engine::Texture2D& b) {
    int n = 0;
    const std::vector<std::uint8_t>& pa = a.pixels();
    const std::vector<std::uint8_t>& pb = b.pixels();
    for (std::size_t i = 0; i + 3 < pa.size() && i + 3 < pb.size(); i += 4) {
        n += pa[i] != pb[i] || pa[i + 1] != pb[i + 1] || pa[i + 2] != pb[i + 2] || pa[i + 3] != pb[i + 3];
    }
    return n;
}

void IdleFrameOffscreen(benchmark::State& state, Engine::OffscreenRenderer::Savings chosen) {
    const bool savings = chosen.opaqueWithoutBlending || chosen.stretchOnce || chosen.skipHidden;
    GameSession& session = Session();
    session.SettleIdle();
    session.UseOffscreen();
    Engine::OffscreenRenderer& offscreen = session.offscreen();
    offscreen.set_savings(chosen);
    const Engine::OffscreenRenderer::PaintCounts before = offscreen.paintCounts();
    std::int64_t frames = 0;
    for (auto _ : state) {
        session.Frame();
        ++frames;
    }
    const Engine::OffscreenRenderer::PaintCounts after = offscreen.paintCounts();
    const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
    state.counters["quads"] = static_cast<double>(after.quads - before.quads) * perFrame;
    state.counters["stretched"] = static_cast<double>(after.stretchedCopies - before.stretchedCopies);
    state.counters["hidden"] = static_cast<double>(after.hiddenItems - before.hiddenItems) * perFrame;
    if (savings) {
        // The same frame drawn twice more, with and without the savings: not a pixel may differ.
        offscreen.RenderFrame();
        const std::shared_ptr<Engine::Texture2D> saved = offscreen.ReadPixels();
        offscreen.set_savings(SavingsOn(false));
        offscreen.RenderFrame();
        state.counters["changedPixels"] = DifferingPixels(*saved, *offscreen.ReadPixels());
    }
    offscreen.set_savings(SavingsOn(true));
    session.UseHeadless();
}

void BM_IdleFrameOffscreen(benchmark::State& state) {
    IdleFrameOffscreen(state, SavingsOn(true));
}

void BM_IdleFrameOffscreenNoSavings(benchmark::State& state) {
    IdleFrameOffscreen(state, SavingsOn(false));
}

// The idle frame with some of the savings: the argument's bits are 1 copying opaque textures, 2 stretching
// once, 4 skipping hidden items.
void BM_IdleFramePaintSavings(benchmark::State& state) {
    const auto bits = state.range(0);
    IdleFrameOffscreen(state,
                       Engine::OffscreenRenderer::Savings{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0});
}

// w x h opaque pixels (or, translucent, alpha running from clear to opaque across), in smooth gradients.
std::shared_ptr<Engine::Texture2D> Gradient(int w, int h, bool translucent) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
            p[2] = 90;
            p[3] = translucent ? static_cast<std::uint8_t>((x + y) * 255 / std::max(1, w + h - 2)) : 255;
        }
    }
    return std::make_shared<Engine::Texture2D>(w, h, std::move(rgba));
}

Engine::UiDrawItem Picture(std::shared_ptr<Engine::Texture2D> texture, Engine::Rect rect) {
    Engine::UiDrawItem item;
    item.kind = Engine::UiDrawItem::Kind::RawImage;
    item.texture = std::move(texture);
    item.rect = rect;
    return item;
}

void PaintList(benchmark::State& state, const Engine::RenderList& list) {
    Engine::OffscreenRenderer renderer(540, 960);
    renderer.set_savings(SavingsOn(state.range(0) != 0));
    for (auto _ : state) {
        renderer.Render(list);
    }
    state.counters["stretched"] = static_cast<double>(renderer.paintCounts().stretchedCopies);
}

void BM_PaintOpaqueBackground(benchmark::State& state) {
    PaintList(state, Engine::RenderList::Merge(
                         {Picture(Gradient(1080, 1920, false), Engine::Rect(0, 0, 540, 960))}, {}));
}

void BM_PaintTranslucentSprites(benchmark::State& state) {
    std::vector<Engine::UiDrawItem> items{Picture(Gradient(1080, 1920, false), Engine::Rect(0, 0, 540, 960))};
    const std::shared_ptr<Engine::Texture2D> sprite = Gradient(128, 128, true);
    for (int i = 0; i < 150; ++i) {
        const float x = static_cast<float>((i * 37) % 480), y = static_cast<float>((i * 71) % 900);
        items.push_back(Picture(sprite, Engine::Rect(x, y, 96, 96)));
    }
    PaintList(state, Engine::RenderList::Merge(std::move(items), {}));
}

BENCHMARK(BM_GameSceneDrawList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpinFrameHeadless)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameOffscreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameOffscreenNoSavings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFramePaintSavings)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintOpaqueBackground)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintTranslucentSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
