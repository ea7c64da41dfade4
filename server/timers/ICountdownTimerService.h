#pragma once

#include <string>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "server/timers/TimerData.h"

namespace Tovu::Timers {

// Countdowns to a date: each timer reports the time left once a second and calls its completion when the
// date has passed. Dates are compared in UTC. Main thread only.
class ICountdownTimerService : public Core::ServiceLocator::IGameService {
public:
    // Starts a countdown and returns its new id (a GUID in text form). Progress is reported at once, then
    // once a second; completion comes in the second after the first report of a time left of zero or less.
    // Either callback may be empty.
    virtual std::string StartTimer(Engine::UtcTime date, TimerData::CompleteCallback onComplete,
                                   TimerData::ProgressCallback onProgress) = 0;
    // Stops and forgets that timer without calling it back; nothing for an empty or unknown id.
    virtual void Cancel(const std::string& id) = 0;
    // Cancels every timer whose target is that date.
    virtual void Cancel(Engine::UtcTime targetDate) = 0;
    // Cancels every timer.
    virtual void CancelAll() = 0;
};
TOVU_SERVICE_NAME(ICountdownTimerService)

}  // namespace Tovu::Timers
