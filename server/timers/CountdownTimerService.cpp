/*
 * Runs countdowns as coroutines that report the time left about once a second and then call a
 * completion. StartTimer puts the timer in the map before its routine starts, and the routine ends
 * itself once it finds that the map no longer holds that same timer or that its cancelled flag is
 * set. Cancelling therefore works from inside a callback as well as from outside. A completed
 * timer leaves the map after its completion returns.
 */
#include "server/timers/CountdownTimerService.h"

#include <exception>
#include <vector>

#include "core/logger/TovuLogger.h"
#include "engine/device/Guid.h"
#include "engine/scene/RoutineRunner.h"
#include "engine/time/Time.h"

namespace Tovu::Timers {

using Core::Logger::TovuLogger;

CountdownTimerService::~CountdownTimerService() {
    // The routines use this service: none may outlive it.
    StopAll();
}

void CountdownTimerService::Init() {
    StopAll();
    timers_.clear();
}

void CountdownTimerService::StopAll() {
    for (auto& [id, timer] : timers_) {
        timer->cancelled = true;
        timer->handle.Stop();
    }
}

std::string CountdownTimerService::StartTimer(Engine::UtcTime date, TimerData::CompleteCallback onComplete,
                                              TimerData::ProgressCallback onProgress) {
    std::string id = Engine::Guid::NewGuid().ToString();
    auto& slot = timers_[id];
    if (slot) {
        slot->cancelled = true;
        slot->handle.Stop();
    }
    auto timer = std::make_shared<TimerData>();
    timer->SetDate(date, id).SetOnComplete(std::move(onComplete)).SetOnProgress(std::move(onProgress));
    slot = timer;
    // The routine runs up to its first wait inside Start, so the first progress callback may
    // already have cancelled this timer; its handle is then not stored.
    auto handle = Engine::RoutineRunner::Start(Tick(timer));
    if (!timer->cancelled) {
        timer->handle = handle;
    }
    return id;
}

void CountdownTimerService::Cancel(const std::string& id) {
    if (id.empty()) {
        return;
    }
    const auto it = timers_.find(id);
    if (it == timers_.end()) {
        return;
    }
    // Holds the timer past the erase, which may drop the last other reference, while the two lines
    // after it still use the timer.
    const auto timer = it->second;
    timers_.erase(it);
    timer->cancelled = true;
    timer->handle.Stop();
}

void CountdownTimerService::Cancel(Engine::UtcTime targetDate) {
    // Ids are gathered first because Cancel erases from the map being walked.
    std::vector<std::string> ids;
    for (const auto& [id, timer] : timers_) {
        if (timer->targetDate == targetDate) {
            ids.push_back(id);
        }
    }
    for (const auto& id : ids) {
        Cancel(id);
    }
}

void CountdownTimerService::CancelAll() {
    std::vector<std::string> ids;
    ids.reserve(timers_.size());
    for (const auto& [id, timer] : timers_) {
        ids.push_back(id);
    }
    for (const auto& id : ids) {
        Cancel(id);
    }
    timers_.clear();
}

bool CountdownTimerService::IsCurrent(const std::shared_ptr<TimerData>& timer) const {
    if (timer->cancelled) {
        return false;
    }
    const auto it = timers_.find(timer->id);
    // The pointers are compared too, so an entry that now holds another timer under the same id
    // does not count.
    return it != timers_.end() && it->second == timer;
}

Engine::Routine CountdownTimerService::Tick(std::shared_ptr<TimerData> timer) {
    while (true) {
        const TimeSpan left = timer->targetDate - Engine::Time::UtcNow();
        timer->onProgress(left);
        if (!IsCurrent(timer)) {
            co_return;  // cancelled from its own progress callback
        }
        co_await Engine::WaitForSecondsRealtime(1.f);
        if (!IsCurrent(timer)) {
            co_return;
        }
        // left was read before the wait, so a 2 s countdown reports 2, 1 and 0 and completes at 3
        // s.
        if (left <= TimeSpan::zero()) {
            break;
        }
    }
    std::exception_ptr failure;
    try {
        timer->onComplete();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        TovuLogger::Error(failure, "Countdown timer " + timer->id + " completion failed");
        co_return;
    }
    // The completion may have cancelled this timer, so the entry is checked before erasing.
    if (IsCurrent(timer)) {
        timers_.erase(timer->id);
    }
}

}  // namespace Tovu::Timers
