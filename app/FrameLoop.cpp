#include "app/FrameLoop.h"

#include <atomic>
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

FrameLoop::FrameLoop(Engine::Engine& engine, Options options)
    : engine_(engine),
      options_(options),
      frame_(
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFramesPerSecond))),
      next_(Clock::now()) {}

void FrameLoop::WaitForNetwork(Clock::time_point deadline) {
    if (options_.network == nullptr) {
        return;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left > 0) {
        // Returns when a reply is ready, at the deadline, or at once when nothing is on the network. A reply
        // that comes in after that waits in its socket and is read by the next frame's services phase.
        options_.network->Wait(static_cast<int>(left));
    }
}

void FrameLoop::Step() {
    const Clock::time_point start = Clock::now();
    if (options_.unpaced) {
        engine_.Tick(static_cast<float>(1.0 / kFramesPerSecond));
        WaitForNetwork(start + frame_);
        next_ = Clock::now();
        return;
    }
    engine_.TickFromClock();
    next_ += frame_;
    const Clock::time_point now = Clock::now();
    if (next_ < now - frame_) {
        next_ = now;  // fell behind (a stall): start pacing again from here rather than racing to catch up
    }
    WaitForNetwork(next_);
    std::this_thread::sleep_until(next_);
}

void FrameLoop::Run() {
    g_stopRequested.store(false);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    next_ = Clock::now();
    while (!engine_.hasQuit()) {
        if (g_stopRequested.load() ||
            (options_.exitAfterSeconds && Engine::Time::time() >= *options_.exitAfterSeconds &&
             Engine::Time::frameCount() > 0)) {
            Engine::Application::Quit();
        }
        Step();
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace Tovu::App
