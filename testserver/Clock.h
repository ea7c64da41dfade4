#pragma once

#include <atomic>
#include <cstdint>

namespace Tovu::TestServer {

// The server's one clock. Either it follows the wall clock plus an offset, or (manual mode) it stands
// still until it is advanced. Tests use manual mode, or advance a real clock, so that time-dependent rules
// are exercised without waiting.
class Clock {
public:
    static Clock Real();
    static Clock Manual(std::int64_t startUnixMs);

    Clock(const Clock& other);
    Clock& operator=(const Clock& other);

    std::int64_t NowMs() const;
    std::int64_t NowSeconds() const { return NowMs() / 1000; }
    void AdvanceMs(std::int64_t ms);
    void SetMs(std::int64_t unixMs);
    bool IsManual() const { return manual_.load(); }

private:
    Clock(bool manual, std::int64_t value);

    std::atomic<bool> manual_;
    // Manual mode: the current time. Real mode: the offset added to the wall clock.
    std::atomic<std::int64_t> value_;
};

}  // namespace Tovu::TestServer
