/*
 * Tells the time from one atomic value that is the time itself in manual mode and an offset to the
 * wall clock in real mode. Real and Manual choose the mode, and advancing is the same addition in
 * both.
 */
#include "testserver/Clock.h"

#include <chrono>

namespace Tovu::TestServer {

namespace {
std::int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Clock::Clock(bool manual, std::int64_t value) : manual_(manual), value_(value) {}

Clock Clock::Real() {
    return Clock(false, 0);
}

Clock Clock::Manual(std::int64_t startUnixMs) {
    return Clock(true, startUnixMs);
}

// Atomics cannot be copied, so each field is loaded by itself; the pair is not taken as one step.
Clock::Clock(const Clock& other) : manual_(other.manual_.load()), value_(other.value_.load()) {}

Clock& Clock::operator=(const Clock& other) {
    manual_ = other.manual_.load();
    value_ = other.value_.load();
    return *this;
}

std::int64_t Clock::NowMs() const {
    return manual_ ? value_.load() : WallMs() + value_.load();
}

void Clock::AdvanceMs(std::int64_t ms) {
    value_ += ms;
}

void Clock::SetMs(std::int64_t unixMs) {
    if (manual_) {
        value_ = unixMs;
    } else {
        // With the wall clock at 1000 and a target of 5000 the offset becomes 4000, and time runs
        // on from there.
        value_ = unixMs - WallMs();
    }
}

}  // namespace Tovu::TestServer
