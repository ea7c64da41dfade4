#pragma once

#include <cstdint>

#include "engine/time/Clock.h"

namespace Tovu::Engine {

// Frame timing, read by game code the way it reads a global: Time::deltaTime() and friends. The engine
// advances it at the start of every frame (Engine::Tick); timeScale scales deltaTime and time only.
class Time {
public:
    static float deltaTime() { return s_.deltaTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    // Scaled seconds since start, advanced once per frame.
    static double time() { return s_.time; }
    // Unscaled seconds since start, advanced once per frame.
    static double unscaledTime() { return s_.unscaledTime; }
    // Real seconds since start, read from the clock at the moment of the call.
    static double realtimeSinceStartup();
    static float timeScale() { return s_.timeScale; }
    static void set_timeScale(float scale);
    static std::int64_t frameCount() { return s_.frameCount; }
    static UtcTime UtcNow();

    // Engine side.
    static void UseClock(const IClock* clock);
    static const IClock* clock() { return s_.clock; }
    static void BeginFrame(float unscaledDelta);
    static void Reset();

private:
    struct State {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        double time = 0;
        double unscaledTime = 0;
        float timeScale = 1;
        std::int64_t frameCount = 0;
        const IClock* clock = nullptr;
    };
    static State s_;
};

}  // namespace Tovu::Engine
