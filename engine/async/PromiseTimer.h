#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/base/Exception.h"

namespace Tovu::Engine {

// The failure a cancelled timer wait is rejected with.
TOVU_DECLARE_EXCEPTION(PromiseCancelledException, OperationCanceledException);

// What a timer condition sees: time and updates since its wait began, and the time of the last update.
struct TimeData {
    float elapsedTime = 0;
    int elapsedUpdates = 0;
    float deltaTime = 0;
};

// Promises that resolve after a time or when a condition holds, measured only by Update: the owner calls it
// from its own per-frame update, so the waits pause while the owner does not run. Conditions are first asked
// at the first Update after the wait began; a condition that throws rejects its wait with the failure.
class PromiseTimer {
public:
    using Predicate = std::function<bool(const TimeData&)>;

    PromiseTimer() = default;
    // Its owner may be destroyed by a handler of one of its waits: the timer notices and stops its update.
    PromiseTimer(const PromiseTimer&) = delete;
    PromiseTimer& operator=(const PromiseTimer&) = delete;
    ~PromiseTimer() { *alive_ = false; }

    Promise<> WaitFor(float seconds);
    Promise<> WaitUntil(Predicate predicate);
    Promise<> WaitWhile(Predicate predicate);

    // Rejects the wait with PromiseCancelledException and forgets it; false when the promise is not a pending
    // wait of this timer.
    bool Cancel(const Promise<>& promise);

    void Update(float deltaTime);

    std::size_t PendingCount() const { return waits_.size(); }

private:
    struct Wait {
        Promise<> promise;
        Predicate predicate;
        double timeStarted = 0;
        std::int64_t updateStarted = 0;
        TimeData timeData;
        bool done = false;
    };
    void Remove(const std::shared_ptr<Wait>& wait);

    std::vector<std::shared_ptr<Wait>> waits_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    double time_ = 0;
    std::int64_t updates_ = 0;
};

}  // namespace Tovu::Engine
