// A spin's round trip in the whole game, headless against the local server embedded on loopback: from the
// press of the spin button to the reply landing in the models (the API client's spin reply event, which the
// state manager hears first), in milliseconds of real time and in frames. A new guest signs in and collects
// the welcome bonus, then the bench presses spin once the slot is idle, as a player would, for every
// iteration. Frames run unpaced between spins (the reels' animation is not what is measured) and, around
// each round trip, the way the row says: paced at 60 a second as a player's game runs, or unpaced as in
// soaks. Reports the median (median_ms, median_frames; the time column is the mean) and the largest frame
// count.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/EmbeddedServer.h"
#include "app/FrameLoop.h"
#include "app/GameScenes.h"
#include "app/GameSetup.h"
#include "app/PlatformServices.h"
#include "app/ScriptedPresses.h"
#include "app/bootstrap/Bootstrapper.h"
#include "core/popups/IPopupService.h"
#include "core/services/ServiceLocator.h"
#include "engine/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/device/Application.h"
#include "engine/device/Console.h"
#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPhaseHook.h"
#include "engine/scene/Find.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "flow/loading/LoadingController.h"
#include "server/api/ApiService.h"
#include "server/assets/AssetLoader.h"
#include "server/shared/SharedAssets.h"
#include "slot/controller/SlotController.h"

namespace {

using namespace Tovu;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The game as GameApp puts it together, headless, over memory settings and a fresh local world.
class Session {
public:
    Session()
        : dir_(std::filesystem::temp_directory_path() / ("tovu-spin-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        const std::filesystem::path resources = App::GameSetup::ResourcesDir();
        server_ = std::make_unique<App::EmbeddedServer>(dir_ / "server", resources / "bundles");
        Services::Bootstrapper::ResetForTests();
        Loading::LoadingController::ResetStateForTests();
        Assets::AssetLoader::ResetInstanceForTests();
        Engine::Prefs::UseStore(std::make_shared<Engine::MemoryPrefsStore>());
        Engine::Application::set_version("1.0.0");
        App::GameSetup::Register(resources);

        engine_ = std::make_unique<Engine::Engine>(clock_);
        auto curl = std::make_unique<Engine::CurlHttpTransport>();
        network_ = curl.get();
        App::PlatformSettings settings;
        settings.serverUrl = server_->BaseUrl();
        settings.dataDir = dir_;
        settings.shippedPacksDir = resources / "packs";
        platform_ = std::make_unique<App::PlatformServices>(*engine_, clock_, settings, std::move(curl));
        Services::BootstrapEnvironment environment;
        environment.http = platform_->http();
        environment.serverUrl = settings.serverUrl;
        environment.remoteConfig = platform_->remoteConfig();
        environment.appleSignIn = platform_->appleSignIn();
        Services::Bootstrapper::Configure(environment);
        App::GameSceneSettings sceneSettings;
        const std::string url = server_->BaseUrl();  // http://127.0.0.1:<port>
        sceneSettings.pingAddress = url.substr(url.find("://") + 3);
        App::GameScenes::Register(engine_->scenes().registry(), sceneSettings);
        presses_ = std::make_unique<App::ScriptedPresses>(
            *engine_, std::vector<std::string>{"GuestButton", "GuestButton", "TapToCollectButton"}, nullptr);
        hook_ = std::make_unique<Engine::RenderPhaseHook>(*engine_, null_);
        engine_->scenes().LoadScene(0);
    }

    ~Session() {
        presses_.reset();
        engine_->scenes().UnloadAll();
        Services::Bootstrapper::Shutdown();
        Assets::AssetLoader::Shutdown();
        Engine::AssetDatabase::Shared().Clear();
        hook_.reset();
        platform_.reset();
        engine_.reset();
        Engine::Prefs::Flush();
        Engine::Prefs::Reset();
        Engine::Console::Reset();
        server_.reset();
        std::filesystem::remove_all(dir_);
    }

    Engine::Engine& engine() { return *engine_; }
    Engine::IHttpTransport& network() { return *network_; }
    bool signedIn() const { return presses_->done(); }

    // The spin button when the slot is idle and it can be pressed, as the scripted auto-spins see it.
    Engine::Button* IdleSpinButton() const {
        auto* slot = Engine::FindObjectOfType<Slot::SlotController>();
        if (!signedIn() || slot == nullptr || !slot->isActiveAndEnabled() || slot->SpinningOrAutoSpin() ||
            (slot->pendingActionsCount && slot->pendingActionsCount->value > 0)) {
            return nullptr;
        }
        auto popups = Services::ServiceLocator::TryGetS<Services::IPopupService>();
        if (popups != nullptr && !popups->OpenPopups().empty()) {
            return nullptr;
        }
        Engine::GameObject* object = Engine::GameObject::Find("SpinButton");
        auto* button = object != nullptr && object->activeInHierarchy()
                           ? object->GetComponent<Engine::Button>()
                           : nullptr;
        return button != nullptr && button->interactable() ? button : nullptr;
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<App::EmbeddedServer> server_;
    Engine::RealClock clock_;
    std::unique_ptr<Engine::Engine> engine_;
    Engine::IHttpTransport* network_ = nullptr;
    std::unique_ptr<App::PlatformServices> platform_;
    Engine::NullRenderer null_;
    std::unique_ptr<Engine::RenderPhaseHook> hook_;
    std::unique_ptr<App::ScriptedPresses> presses_;
};

void RunSpins(benchmark::State& state, bool paced) {
    Session session;
    App::FrameLoop::Options options;
    options.network = &session.network();
    options.unpaced = true;
    App::FrameLoop between(session.engine(), options);
    options.unpaced = !paced;
    App::FrameLoop measured(session.engine(), options);

    // Frames until `done`, for at most `seconds` of real time (the start waits a real second before the
    // login view, which unpaced frames pass in a blink); false when it did not happen.
    auto stepUntil = [](App::FrameLoop& loop, auto done, double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && Clock::now() < deadline) {
            loop.Step();
        }
        return done();
    };
    if (!stepUntil(
            between, [&] { return session.IdleSpinButton() != nullptr; }, 120.0)) {
        state.SkipWithError("the game did not reach an idle slot");
        return;
    }

    bool pressNow = false;
    bool landed = false;
    Clock::time_point pressedAt;
    Clock::time_point landedAt;
    std::int64_t pressedFrame = 0;
    std::int64_t landedFrame = 0;
    // After Update, where the scripted presses and auto-spins press too.
    const auto presser = session.engine().AddPhaseHandler(Engine::Phase::Routines, "Bench.Press", [&] {
        if (!pressNow) {
            return;
        }
        if (Engine::Button* button = session.IdleSpinButton()) {
            pressNow = false;
            pressedFrame = Engine::Time::frameCount();
            pressedAt = Clock::now();
            button->Press();
        }
    });
    Engine::Subscription landing =
        Services::SharedAssets::ApiService()->SpinResponseEvent.Subscribe([&](const auto&) {
            landedAt = Clock::now();
            landedFrame = Engine::Time::frameCount();
            landed = true;
        });

    std::vector<double> ms;
    std::vector<double> frames;
    for (auto _ : state) {
        if (!stepUntil(
                between, [&] { return session.IdleSpinButton() != nullptr; }, 60.0)) {
            state.SkipWithError("the slot did not come back to idle");
            break;
        }
        measured.Step();  // the measuring loop's own pace, before the press
        pressNow = true;
        landed = false;
        if (!stepUntil(
                measured, [&] { return landed; }, 10.0)) {
            state.SkipWithError("the spin's reply did not land (out of spins?)");
            break;
        }
        const auto took = landedAt - pressedAt;
        ms.push_back(std::chrono::duration<double, std::milli>(took).count());
        frames.push_back(static_cast<double>(landedFrame - pressedFrame));
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    landing.Reset();
    session.engine().RemovePhaseHandler(presser);
    state.counters["median_ms"] = Median(ms);
    state.counters["median_frames"] = Median(frames);
    state.counters["max_frames"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
}

void BM_SpinRoundTrip_Paced(benchmark::State& state) {
    RunSpins(state, true);
}

void BM_SpinRoundTrip_Unpaced(benchmark::State& state) {
    RunSpins(state, false);
}

// A new player starts with 50 spins: 30 presses leave room for the bets.
BENCHMARK(BM_SpinRoundTrip_Paced)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpinRoundTrip_Unpaced)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
