#include "engine/async/PromiseTimer.h"

#include <algorithm>

namespace Tovu::Engine {

namespace {
// Frame times are floats summed update by update; the slack keeps a wait of 1 s at 0.1 s an update from
// ending one update late when the sum falls a hair short.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

Promise<> PromiseTimer::WaitFor(float seconds) {
    return WaitUntil([seconds](const TimeData& t) { return t.elapsedTime >= seconds - kTimeSlack; });
}

Promise<> PromiseTimer::WaitUntil(Predicate predicate) {
    if (!predicate) {
        throw ArgumentNullException("a timer wait needs a condition");
    }
    auto wait = std::make_shared<Wait>();
    wait->predicate = std::move(predicate);
    wait->timeStarted = time_;
    wait->updateStarted = updates_;
    waits_.push_back(wait);
    return wait->promise;
}

Promise<> PromiseTimer::WaitWhile(Predicate predicate) {
    if (!predicate) {
        throw ArgumentNullException("a timer wait needs a condition");
    }
    return WaitUntil([p = std::move(predicate)](const TimeData& t) { return !p(t); });
}

void PromiseTimer::Remove(const std::shared_ptr<Wait>& wait) {
    wait->done = true;
    std::erase(waits_, wait);
}

bool PromiseTimer::Cancel(const Promise<>& promise) {
    auto it = std::find_if(waits_.begin(), waits_.end(),
                           [&](const std::shared_ptr<Wait>& w) { return !w->done && w->promise == promise; });
    if (it == waits_.end()) {
        return false;
    }
    std::shared_ptr<Wait> wait = *it;
    Remove(wait);
    wait->promise.Reject(PromiseCancelledException("the timer wait was cancelled"));
    return true;
}

void PromiseTimer::Update(float deltaTime) {
    time_ += deltaTime;
    ++updates_;
    // Settling runs handlers at once, which may start or cancel waits: walk a snapshot, and leave waits begun
    // during this update for the next.
    std::vector<std::shared_ptr<Wait>> snapshot = waits_;
    const std::shared_ptr<bool> alive = alive_;
    for (const auto& wait : snapshot) {
        if (!*alive) {
            return;
        }
        if (wait->done) {
            continue;
        }
        const auto elapsed = static_cast<float>(time_ - wait->timeStarted);
        wait->timeData.deltaTime = elapsed - wait->timeData.elapsedTime;
        wait->timeData.elapsedTime = elapsed;
        wait->timeData.elapsedUpdates = static_cast<int>(updates_ - wait->updateStarted);
        bool due = false;
        try {
            due = wait->predicate(wait->timeData);
        } catch (...) {
            if (!*alive) {
                return;
            }
            Remove(wait);
            wait->promise.Reject(std::current_exception());
            continue;
        }
        if (!*alive) {
            return;
        }
        if (due) {
            Remove(wait);
            wait->promise.Resolve();
        }
    }
}

}  // namespace Tovu::Engine
