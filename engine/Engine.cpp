/*
 * Runs the frame loop: Tick walks the phases from Time to Destroy, and RunPhase combines the
 * engine's own step for a phase, if it has one, with the handlers added to it. `phase_` is both
 * the position in the frame and the guard against nested frames, with Count meaning between
 * frames. Pause and Quit read it to decide whether destroyed objects can be freed at once. A new
 * engine becomes the current one and remembers the one before it.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/base/Exception.h"
#include "engine/device/Application.h"
#include "engine/device/Console.h"
#include "engine/device/Input.h"
#include "engine/device/Prefs.h"
#include "engine/scene/CallbackGuard.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {

namespace {
Engine* g_current = nullptr;

constexpr std::size_t Index(Phase phase) {
    return static_cast<std::size_t>(phase);
}
}  // namespace

// No default label, so a compiler can warn about a new phase without a name; Count gives "?".
const char* PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Time:
            return "Time";
        case Phase::Services:
            return "Services";
        case Phase::Input:
            return "Input";
        case Phase::Scenes:
            return "Scenes";
        case Phase::Start:
            return "Start";
        case Phase::Update:
            return "Update";
        case Phase::Routines:
            return "Routines";
        case Phase::Animators:
            return "Animators";
        case Phase::TweensScaled:
            return "TweensScaled";
        case Phase::TweensUnscaled:
            return "TweensUnscaled";
        case Phase::ParticlesAudio:
            return "ParticlesAudio";
        case Phase::Render:
            return "Render";
        case Phase::EndOfFrame:
            return "EndOfFrame";
        case Phase::Destroy:
            return "Destroy";
        case Phase::Count:
            break;
    }
    return "?";
}

// The scheduler is built first because the scene manager is given a reference to it. The first
// TickFromClock measures from this construction, not from the clock's zero.
Engine::Engine(const IClock& clock)
    : clock_(&clock),
      routines_(std::make_unique<RoutineScheduler>()),
      scenes_(std::make_unique<SceneManager>(*routines_)),
      lastRealtime_(clock.RealtimeSeconds()) {
    Time::UseClock(clock_);
    Application::SetPlaying(true);
    // Engines stack: with A running, B becomes current and its end gives A back. This relies on
    // the newest ending first.
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Scene objects go first (their OnDisable/OnDestroy may still stop routines or remove handlers), then
    // the routines' suspended frames.
    scenes_.reset();
    routines_.reset();
    for (auto& list : handlers_) {
        list.clear();
    }
    if (g_current == this) {
        g_current = previous_;
    }
    if (Time::clock() == clock_) {
        Time::UseClock(nullptr);
    }
    Application::SetPlaying(g_current != nullptr);
}

Engine& Engine::Instance() {
    if (!g_current) {
        throw InvalidOperationException("no engine is running");
    }
    return *g_current;
}

Engine* Engine::Current() {
    return g_current;
}

Engine::HandlerId Engine::AddPhaseHandler(Phase phase, std::string name, Handler handler) {
    // Count would index one past the end of `handlers_`.
    if (phase == Phase::Count) {
        throw ArgumentOutOfRangeException("no such phase");
    }
    if (!handler) {
        throw ArgumentNullException("phase handler '" + name + "' is empty");
    }
    // Ids start at 1 and are not reused, so 0 can mark a removed entry.
    HandlerId id = nextId_++;
    handlers_[Index(phase)].push_back(Entry{id, std::move(name), std::move(handler)});
    return id;
}

// Looks through the lists of all phases, as an id does not tell its phase. An unknown or already
// removed id changes nothing.
void Engine::RemovePhaseHandler(HandlerId id) {
    for (auto& list : handlers_) {
        for (auto& e : list) {
            if (e.id == id) {
                // Cleared in place, swept after the phase: the list may be running right now.
                e.id = 0;
                e.handler = nullptr;
                return;
            }
        }
    }
}

void Engine::RunHandlers(Phase phase) {
    auto& list = handlers_[Index(phase)];
    // Taken before the loop, so a handler added during the run waits for the next one: with 2
    // entries and a third added by the first, i still stops at 2.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (list[i].id == 0) {
            continue;
        }
        Handler handler = list[i].handler;  // a copy: the handler may remove itself
        InvokeGuarded(list[i].name.c_str(), handler);
    }
    // Erasing inside the loop would shift later entries down and make i skip one.
    std::erase_if(list, [](const Entry& e) { return e.id == 0; });
}

void Engine::RunPhase(Phase phase) {
    phase_ = phase;
    switch (phase) {
        case Phase::Input:
            RunHandlers(phase);
            // Comes after the handlers so that what they queue is already in this frame's input
            // state when Update reads it.
            Input::BeginFrame();
            break;
        case Phase::Scenes:
            scenes_->ProcessSceneRequests();
            RunHandlers(phase);
            break;
        case Phase::Start:
            scenes_->RunStart();
            RunHandlers(phase);
            break;
        case Phase::Update:
            scenes_->RunUpdate();
            RunHandlers(phase);
            break;
        case Phase::Routines:
            routines_->RunUpdate();
            RunHandlers(phase);
            break;
        case Phase::EndOfFrame:
            routines_->RunEndOfFrame();
            RunHandlers(phase);
            break;
        case Phase::Destroy:
            scenes_->ProcessDestroys();
            RunHandlers(phase);
            break;
        default:
            RunHandlers(phase);
            break;
    }
    // Between phases no callback is on the stack: objects destroyed during the phase can be freed.
    scenes_->CollectDestroyed();
}

void Engine::Tick(float deltaSeconds) {
    if (phase_ != Phase::Count) {
        throw InvalidOperationException("a frame cannot start inside another frame");
    }
    // Negated so that NaN, which fails every comparison, becomes 0 like a negative delta.
    if (!(deltaSeconds >= 0)) {
        deltaSeconds = 0;
    }
    // Resets the phase even when an exception leaves the frame; otherwise every later Tick would
    // be refused.
    struct EndOfFrame {
        Phase& phase;
        ~EndOfFrame() { phase = Phase::Count; }
    } endOfFrame{phase_};
    // Time is run apart from the loop because it needs the delta. Objects destroyed by its
    // handlers are collected after Services.
    phase_ = Phase::Time;
    Time::BeginFrame(deltaSeconds);
    RunHandlers(Phase::Time);
    for (std::size_t p = Index(Phase::Services); p < Index(Phase::Count); ++p) {
        RunPhase(static_cast<Phase>(p));
    }
    // Set before Quit, which then sees itself outside a frame and frees destroyed objects at once.
    phase_ = Phase::Count;
    if (Application::isQuitRequested() && !quit_) {
        Quit();
    }
}

float Engine::TickFromClock() {
    const double now = clock_->RealtimeSeconds();
    // A clock that steps back gives 0, and a 10 s stall gives 1/3 s. The time cut off is dropped,
    // since the next frame measures from `now`.
    float dt = static_cast<float>(std::clamp(now - lastRealtime_, 0.0, static_cast<double>(kMaxDeltaTime)));
    lastRealtime_ = now;
    Tick(dt);
    return dt;
}

void Engine::FlushSettings() {
    InvokeGuarded("Prefs.Flush", [] { Prefs::Flush(); });
}

void Engine::Pause(bool paused) {
    if (paused == paused_ || quit_) {
        return;
    }
    paused_ = paused;
    Application::SetPaused(paused);
    scenes_->DeliverApplicationPause(paused);
    // Inside a frame a callback may still be on the stack, so collecting is left to the end of
    // RunPhase.
    if (phase_ == Phase::Count) {
        scenes_->CollectDestroyed();
    }
    if (paused) {
        FlushSettings();
    }
}

void Engine::Quit() {
    if (quit_) {
        return;
    }
    // Set before the delivery, so a behaviour calling Quit from OnApplicationQuit returns at once.
    quit_ = true;
    scenes_->DeliverApplicationQuit();
    if (phase_ == Phase::Count) {
        scenes_->CollectDestroyed();
    }
    // After the delivery, so settings changed in OnApplicationQuit are flushed too.
    FlushSettings();
    Application::Quit();
}

}  // namespace Tovu::Engine
