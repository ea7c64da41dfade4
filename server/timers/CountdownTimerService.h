#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/services/IInitializable.h"
#include "engine/base/Object.h"
#include "server/timers/ICountdownTimerService.h"

namespace Tovu::Timers {

// The countdown service: one tick routine per timer on the process-wide RoutineRunner, so scene loads never
// stop a countdown. A tick waits one real second (the global time scale does not speed countdowns up).
class CountdownTimerService : public Engine::Object,
                              public ICountdownTimerService,
                              public Core::ServiceLocator::IInitializable {
public:
    CountdownTimerService() = default;
    ~CountdownTimerService() override;
    CountdownTimerService(const CountdownTimerService&) = delete;
    CountdownTimerService& operator=(const CountdownTimerService&) = delete;

    // Forgets every timer (stopping their routines).
    void Init() override;

    std::string StartTimer(Engine::UtcTime date, TimerData::CompleteCallback onComplete,
                           TimerData::ProgressCallback onProgress) override;
    void Cancel(const std::string& id) override;
    void Cancel(Engine::UtcTime targetDate) override;
    void CancelAll() override;

    // Timers by id, for inspection. A timer whose completion failed stays here until cancelled.
    const std::map<std::string, std::shared_ptr<TimerData>>& timersDictionary() const { return timers_; }

private:
    Engine::Routine Tick(std::shared_ptr<TimerData> timer);
    bool IsCurrent(const std::shared_ptr<TimerData>& timer) const;
    void StopAll();

    std::map<std::string, std::shared_ptr<TimerData>> timers_;
};

}  // namespace Tovu::Timers
