#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"

namespace Tovu::Engine {

// The steps of one frame, in the order Engine::Tick runs them.
enum class Phase {
    Time,            // Time advances by the frame's delta
    Services,        // HTTP and hosted-service completions (frame pollers)
    Input,           // event sources queue input, then this frame's input state is made
    Scenes,          // queued scene loads and unloads, async load progress
    Start,           // Start of behaviours that have not started yet
    Update,          // Update of enabled behaviours
    Routines,        // routines whose wait is over
    Animators,       // animator state machines
    TweensScaled,    // tweens on game time
    TweensUnscaled,  // tweens on real time
    ParticlesAudio,  // particle systems and the audio mixer
    Render,          // drawing
    EndOfFrame,      // routines waiting for the end of the frame
    Destroy,         // deferred destroys
    Count
};

const char* PhaseName(Phase phase);

// The engine: owns the scenes, the routine scheduler and the frame loop, and reads time from a clock it is
// given (real in the app, fake in tests). Layers above plug their per-frame work into a phase with
// AddPhaseHandler. While it lives it is the process's current engine (Engine::Current). Main thread only.
class Engine {
public:
    using Handler = std::function<void()>;
    using HandlerId = std::uint64_t;

    // The longest frame TickFromClock passes on: a long stall (breakpoint, suspended process) counts as this.
    static constexpr float kMaxDeltaTime = 1.f / 3.f;

    explicit Engine(const IClock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; InvalidOperationException when none runs.
    static Engine& Instance();
    static Engine* Current();

    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }
    const IClock& clock() const { return *clock_; }

    // Runs one frame of `deltaSeconds` (real seconds; game time gets timeScale applied), phase by phase.
    void Tick(float deltaSeconds);
    // Runs one frame as long as the real time since the previous one (at most kMaxDeltaTime); returns it.
    float TickFromClock();

    // Adds work to a phase. Handlers of a phase run in the order they were added, after the engine's own
    // step for that phase (in Input, before it: they are the event sources). A failure escaping a handler
    // is reported under `name` and the frame goes on. Adding or removing from inside a handler takes effect
    // from the next run of that phase.
    HandlerId AddPhaseHandler(Phase phase, std::string name, Handler handler);
    // A per-frame poller of HTTP or hosted-service completions (the Services phase).
    HandlerId AddFramePoller(std::string name, Handler handler) {
        return AddPhaseHandler(Phase::Services, std::move(name), std::move(handler));
    }
    void RemovePhaseHandler(HandlerId id);

    // The application went to the background (true) or came back (false): delivers OnApplicationPause to
    // the started behaviours and, on pause, flushes stored settings. Repeating the current state does
    // nothing.
    void Pause(bool paused);
    bool isPaused() const { return paused_; }
    // Delivers OnApplicationQuit once and flushes stored settings; the main loop then ends (hasQuit).
    // Application::Quit asks for this at the end of the frame.
    void Quit();
    bool hasQuit() const { return quit_; }

    // The phase running now (Count between frames).
    Phase currentPhase() const { return phase_; }

private:
    struct Entry {
        HandlerId id = 0;
        std::string name;
        Handler handler;
    };

    void RunHandlers(Phase phase);
    void RunPhase(Phase phase);
    void FlushSettings();

    const IClock* clock_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::array<std::vector<Entry>, static_cast<std::size_t>(Phase::Count)> handlers_;
    HandlerId nextId_ = 1;
    double lastRealtime_ = 0;
    Phase phase_ = Phase::Count;
    bool paused_ = false;
    bool quit_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace Tovu::Engine
