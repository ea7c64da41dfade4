/*
 * Keeps every started coroutine as a task and polls it once per update or end-of-frame step. Start
 * takes the frame out of its Routine and resumes it; a co_await that has to wait stores its
 * condition and the frame to resume in the task, and Run later asks that condition and calls
 * Resume. Nested routines share the outermost one's task, so a whole chain has one wait, one
 * failure and one stop request. End unlists the task and destroys its frames, which must not
 * happen while one of them is executing.
 */
#include "engine/async/Routine.h"

#include <algorithm>

#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {

namespace {
// Frame times are floats summed in steps; without a little slack a wait of 1 s at 0.1 s a frame could end a
// frame late because 10 * 0.1f falls a hair short.
constexpr double kTimeSlack = 1e-5;
}  // namespace

Detail::RoutineTask::~RoutineTask() {
    if (root) {
        root.destroy();
    }
}

// Routine

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

// Nested routines share the task, so a failure in a child lands here and ends the whole chain; the
// parent cannot catch it around its co_await.
void Routine::promise_type::unhandled_exception() noexcept {
    if (task) {
        task->failure = std::current_exception();
    }
}

// Returning the continuation resumes the parent directly, within the same resume() call. A nested
// routine that failed or was told to stop returns the no-op instead, which hands control back to
// Resume, where the task is ended. Only the outermost routine sets finished.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle self) noexcept {
    promise_type& p = self.promise();
    Detail::RoutineTask* task = p.task;
    if (p.continuation) {
        // A nested routine ended: its parent goes on in the same step, unless the whole routine is over.
        if (!task->failure && !task->stopRequested) {
            return p.continuation;
        }
    } else {
        task->finished = true;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> RoutineNestedAwaiter::await_suspend(Routine::Handle parent) noexcept {
    Detail::RoutineTask* task = parent.promise().task;
    if (task->stopRequested) {
        task->resumePoint = parent;
        return std::noop_coroutine();
    }
    Routine::promise_type& cp = child.handle_.promise();
    cp.task = task;
    cp.continuation = parent;
    return child.handle_;
}

RoutineWaitAwaiter Routine::promise_type::await_transform(NextFrame) const {
    RoutineWaitAwaiter a;
    a.task = task;
    return a;
}

RoutineWaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) const {
    RoutineWaitAwaiter a;
    a.task = task;
    a.wait.endOfFrame = true;
    return a;
}

RoutineWaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) const {
    RoutineWaitAwaiter a;
    a.task = task;
    // The lambda counts down, so it must be asked exactly once a frame. Waiting 0.3 s at 0.1 s a
    // frame leaves about 0.2, 0.1 and 0 and ends at the third poll.
    a.wait.ready = [remaining = static_cast<double>(w.seconds)]() mutable {
        remaining -= Time::deltaTime();
        return remaining <= kTimeSlack;
    };
    return a;
}

RoutineWaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) const {
    RoutineWaitAwaiter a;
    a.task = task;
    const double until = Time::realtimeSinceStartup() + w.seconds;
    a.wait.ready = [until] { return Time::realtimeSinceStartup() >= until - kTimeSlack; };
    return a;
}

RoutineWaitAwaiter Routine::promise_type::await_transform(WaitUntil w) const {
    if (!w.predicate) {
        throw ArgumentNullException("WaitUntil needs a predicate");
    }
    RoutineWaitAwaiter a;
    a.task = task;
    a.wait.ready = std::move(w.predicate);
    return a;
}

RoutineWaitAwaiter Routine::promise_type::await_transform(WaitWhile w) const {
    if (!w.predicate) {
        throw ArgumentNullException("WaitWhile needs a predicate");
    }
    RoutineWaitAwaiter a;
    a.task = task;
    a.wait.ready = [p = std::move(w.predicate)] { return !p(); };
    return a;
}

RoutineWaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& h) const {
    // The task stands for the whole chain, so this also catches a nested routine waiting for the
    // routine that contains it.
    if (h.Names(task)) {
        throw InvalidOperationException("a routine cannot wait for itself to end");
    }
    RoutineWaitAwaiter a;
    a.task = task;
    if (!h.IsRunning()) {
        a.readyNow = true;
        return a;
    }
    a.wait.ready = [h] { return !h.IsRunning(); };
    return a;
}

// Stamping the wait with the current step number is what keeps Run from ending it in the step in
// which it began. Update and end-of-frame waits use separate counters.
void RoutineWaitAwaiter::await_suspend(std::coroutine_handle<> self) noexcept {
    RoutineScheduler* s = task->scheduler;
    wait.step = wait.endOfFrame ? s->endOfFrameStep() : s->updateStep();
    task->wait = std::move(wait);
    task->resumePoint = self;
}

// RoutineHandle

bool RoutineHandle::IsRunning() const {
    auto task = task_.lock();
    return task && !task->ended;
}

void RoutineHandle::Stop() const {
    if (auto task = task_.lock()) {
        task->scheduler->Stop(*this);
    }
}

// RoutineScheduler

RoutineScheduler::~RoutineScheduler() {
    // Frames are destroyed newest first; a destructor inside a frame may still reach this scheduler.
    while (!tasks_.empty()) {
        TaskPtr task = tasks_.back();
        End(task);
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    if (!routine.handle_) {
        return {};
    }
    auto task = std::make_shared<Detail::RoutineTask>();
    task->scheduler = this;
    task->owner = owner;
    Routine::Handle h = std::exchange(routine.handle_, {});
    h.promise().task = task.get();
    task->root = h;
    task->resumePoint = h;
    tasks_.push_back(task);
    RoutineHandle handle{task};
    Resume(task);
    return handle;
}

void RoutineScheduler::Resume(const TaskPtr& task) {
    TaskPtr keep = task;
    // While running is set, Stop only leaves a request, because a frame must not be destroyed
    // while it executes. The request is met below, once the frame has suspended.
    keep->running = true;
    keep->wait = {};
    keep->resumePoint.resume();
    keep->running = false;
    if (keep->failure) {
        std::exception_ptr failure = keep->failure;
        End(keep);
        Console::ReportUnhandled(failure, "Routine");
    } else if (keep->finished || keep->stopRequested) {
        End(keep);
    }
}

void RoutineScheduler::End(const TaskPtr& task) {
    TaskPtr keep = task;
    if (keep->ended) {
        return;
    }
    // Destructors in the frames may call back into the scheduler, so the task is marked and
    // unlisted first; such a call then finds it already ended.
    keep->ended = true;
    std::erase(tasks_, keep);
    // Destroying the outermost frame destroys the nested ones with it (their awaiters own them).
    if (auto root = std::exchange(keep->root, {})) {
        root.destroy();
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    TaskPtr task = handle.task_.lock();
    if (!task || task->scheduler != this || task->ended) {
        return;
    }
    if (task->running) {
        task->stopRequested = true;
    } else {
        End(task);
    }
}

void RoutineScheduler::StopAll(const void* owner) {
    // Stop can erase from tasks_, so the matches are collected before the first one is stopped. A
    // null owner matches the routines started without one.
    std::vector<TaskPtr> matching;
    for (const auto& t : tasks_) {
        if (t->owner == owner) {
            matching.push_back(t);
        }
    }
    for (const auto& t : matching) {
        Stop(RoutineHandle{t});
    }
}

void RoutineScheduler::StopAll() {
    std::vector<TaskPtr> all = tasks_;
    for (const auto& t : all) {
        Stop(RoutineHandle{t});
    }
}

void RoutineScheduler::RunUpdate() {
    Run(false);
}

void RoutineScheduler::RunEndOfFrame() {
    Run(true);
}

void RoutineScheduler::Run(bool endOfFrame) {
    // The counter goes up before anything is polled. A wait begun during update step 5 carries 5,
    // is skipped while step is 5, and is first asked in step 6.
    const std::uint64_t step = endOfFrame ? ++endStep_ : ++updateStep_;
    // Routines started or re-suspended during this step wait for the next one: iterate over a snapshot.
    std::vector<TaskPtr> snapshot = tasks_;
    for (const auto& task : snapshot) {
        if (task->ended || task->running || task->wait.endOfFrame != endOfFrame || task->wait.step >= step) {
            continue;
        }
        bool ready = true;
        if (task->wait.ready) {
            try {
                ready = task->wait.ready();
            } catch (...) {
                // A throwing condition ends the routine without resuming it, so its body gets no
                // chance to catch the exception.
                std::exception_ptr failure = std::current_exception();
                End(task);
                Console::ReportUnhandled(failure, "Routine");
                continue;
            }
        }
        // The condition itself may have stopped this routine, which destroys the frame at once, so
        // ended is tested again.
        if (ready && !task->ended) {
            Resume(task);
        }
    }
}

std::size_t RoutineScheduler::RunningCount() const {
    return tasks_.size();
}

}  // namespace Tovu::Engine
