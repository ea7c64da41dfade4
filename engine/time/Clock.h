#pragma once

#include <chrono>

namespace Tovu::Engine {

using UtcTime = std::chrono::system_clock::time_point;

// Where real time comes from. The game uses the real clock; tests use FakeClock and move it by hand.
class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since the clock started, monotonic.
    virtual double RealtimeSeconds() const = 0;
    // Wall-clock time in UTC.
    virtual UtcTime UtcNow() const = 0;
};

class RealClock final : public IClock {
public:
    RealClock();
    double RealtimeSeconds() const override;
    UtcTime UtcNow() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

// A clock that moves only when told. Real time and UTC move together.
class FakeClock final : public IClock {
public:
    // Starts at 2026-01-01T00:00:00Z unless told otherwise.
    FakeClock();
    explicit FakeClock(UtcTime start);

    double RealtimeSeconds() const override { return seconds_; }
    UtcTime UtcNow() const override;

    void Advance(double seconds);
    void SetUtcNow(UtcTime now);

private:
    UtcTime utcStart_;
    double seconds_ = 0;
};

}  // namespace Tovu::Engine
