/*
 * Holds the frame timing in one static State. BeginFrame moves the scaled and unscaled totals once
 * per frame, while real time and UTC are read at each call from the clock in use, or from a shared
 * RealClock when none is set.
 */
#include "engine/time/Time.h"

#include "engine/base/Exception.h"

namespace Tovu::Engine {

Time::State Time::s_{};

namespace {
const IClock& DefaultClock() {
    // Built on first use, so its seconds count from the first call that needs it.
    static RealClock clock;
    return clock;
}
}  // namespace

double Time::realtimeSinceStartup() {
    return (s_.clock ? *s_.clock : DefaultClock()).RealtimeSeconds();
}

UtcTime Time::UtcNow() {
    return (s_.clock ? *s_.clock : DefaultClock()).UtcNow();
}

void Time::set_timeScale(float scale) {
    // Written as a negated >= so that NaN, which fails every ordered comparison, is refused too.
    if (!(scale >= 0)) {
        throw ArgumentOutOfRangeException("time scale must be zero or more");
    }
    s_.timeScale = scale;
}

void Time::UseClock(const IClock* clock) {
    s_.clock = clock;
}

void Time::BeginFrame(float unscaledDelta) {
    // A negative or NaN delta becomes 0, so the totals cannot go back or turn into NaN; the frame
    // is still counted.
    if (!(unscaledDelta >= 0)) {
        unscaledDelta = 0;
    }
    s_.unscaledDeltaTime = unscaledDelta;
    s_.deltaTime = unscaledDelta * s_.timeScale;
    s_.unscaledTime += unscaledDelta;
    s_.time += s_.deltaTime;
    ++s_.frameCount;
}

// Puts everything back to its defaults, time scale 1 included, but carries the clock across so
// that UseClock need not be called again.
void Time::Reset() {
    const IClock* clock = s_.clock;
    s_ = State{};
    s_.clock = clock;
}

}  // namespace Tovu::Engine
