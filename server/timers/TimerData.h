#pragma once

#include <functional>
#include <string>

#include "core/lists/IIdentifiable.h"
#include "engine/async/Routine.h"
#include "engine/time/Clock.h"
#include "server/timers/TimeSpanFormat.h"

namespace Tovu::Timers {

// One countdown of the timer service.
class TimerData : public Core::IIdentifiable {
public:
    using CompleteCallback = std::function<void()>;
    using ProgressCallback = std::function<void(TimeSpan)>;

    CompleteCallback onComplete = [] {};
    ProgressCallback onProgress = [](TimeSpan) {};
    Engine::UtcTime targetDate{};
    Engine::RoutineHandle handle;
    std::string id;
    // Set when the timer is cancelled; its routine then calls nothing more.
    bool cancelled = false;

    std::string Id() const override { return id; }
    // A tick routine is running.
    bool Active() const { return handle.IsRunning(); }
    // For inspection: "NONE" when no routine runs, else the time left as "dd.hh:mm:ss".
    std::string TimeLeft() const;

    // Empty callbacks become ones that do nothing.
    TimerData& SetOnComplete(CompleteCallback callback);
    TimerData& SetOnProgress(ProgressCallback callback);
    TimerData& SetDate(Engine::UtcTime date, std::string timerId);
};

}  // namespace Tovu::Timers
