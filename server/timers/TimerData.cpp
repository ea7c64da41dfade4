/*
 * Fills in a timer's fields through chainable setters and describes its remaining time.
 */
#include "server/timers/TimerData.h"

#include "engine/time/Time.h"

namespace Tovu::Timers {

std::string TimerData::TimeLeft() const {
    if (!Active()) {
        return "NONE";
    }
    // The format drops the sign, so a date 5 seconds past reads "00.00:00:05".
    return FormatTimeSpan(targetDate - Engine::Time::UtcNow(), "dd\\.hh\\:mm\\:ss");
}

TimerData& TimerData::SetOnComplete(CompleteCallback callback) {
    // Calling an empty std::function throws, so a callback that does nothing takes its place and
    // callers need no check.
    onComplete = callback ? std::move(callback) : CompleteCallback([] {});
    return *this;
}

TimerData& TimerData::SetOnProgress(ProgressCallback callback) {
    onProgress = callback ? std::move(callback) : ProgressCallback([](TimeSpan) {});
    return *this;
}

TimerData& TimerData::SetDate(Engine::UtcTime date, std::string timerId) {
    targetDate = date;
    id = std::move(timerId);
    return *this;
}

}  // namespace Tovu::Timers
