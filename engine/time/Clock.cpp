/*
 * Supplies real time from the system clocks and fake time from a counter moved by hand. FakeClock
 * stores a UTC start and the seconds elapsed and derives UTC as their sum, so one Advance moves
 * both.
 */
#include "engine/time/Clock.h"

#include "engine/base/Exception.h"

namespace Tovu::Engine {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::RealtimeSeconds() const {
    // steady_clock is used because it never goes back, even when the system's wall-clock time is
    // changed.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

UtcTime RealClock::UtcNow() const {
    return std::chrono::system_clock::now();
}

FakeClock::FakeClock() : FakeClock(UtcTime(std::chrono::sys_days(std::chrono::year(2026) / 1 / 1))) {}

FakeClock::FakeClock(UtcTime start) : utcStart_(start) {}

UtcTime FakeClock::UtcNow() const {
    return utcStart_ + std::chrono::duration_cast<UtcTime::duration>(std::chrono::duration<double>(seconds_));
}

void FakeClock::Advance(double seconds) {
    if (seconds < 0) {
        throw ArgumentOutOfRangeException("a clock cannot go back");
    }
    seconds_ += seconds;
}

void FakeClock::SetUtcNow(UtcTime now) {
    // Moves the start, not the counter, so RealtimeSeconds does not jump. With 5 s elapsed the
    // start becomes now - 5 s, and UtcNow then gives exactly now.
    utcStart_ = now - std::chrono::duration_cast<UtcTime::duration>(std::chrono::duration<double>(seconds_));
}

}  // namespace Tovu::Engine
