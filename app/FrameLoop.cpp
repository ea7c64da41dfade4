#include "app/FrameLoop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/device/Application.h"
#include "engine/time/Time.h"

namespace Tovu::App {

namespace {
std::atomic<bool> g_stopRequested{false};

extern "C" void OnStopSignal(int) {
    g_stopRequested.store(true);
}
}  // namespace

void FrameLoop::Run(Engine::Engine& engine, std::optional<double> exitAfterSeconds) {
    using namespace std::chrono;
    g_stopRequested.store(false);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    const auto frame = duration_cast<steady_clock::duration>(duration<double>(1.0 / kFramesPerSecond));
    auto next = steady_clock::now();
    while (!engine.hasQuit()) {
        if (g_stopRequested.load() || (exitAfterSeconds && Engine::Time::time() >= *exitAfterSeconds &&
                                       Engine::Time::frameCount() > 0)) {
            Engine::Application::Quit();
        }
        engine.TickFromClock();
        next += frame;
        const auto now = steady_clock::now();
        if (next < now - frame) {
            next = now;  // fell behind (a stall): start pacing again from here rather than racing to catch up
        }
        std::this_thread::sleep_until(next);
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace Tovu::App
