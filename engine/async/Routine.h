#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Promise.h"

namespace Tovu::Engine {

class RoutineScheduler;
class Routine;
struct RoutineNestedAwaiter;

namespace Detail {

// What a suspended routine waits for. `ready` is asked once per routine step (null means "the next step");
// a wait never ends in the step in which it began.
struct RoutineWait {
    bool endOfFrame = false;
    std::uint64_t step = 0;
    std::function<bool()> ready;
};

// One running routine as the scheduler keeps it: the outermost coroutine frame (which owns the frames of
// nested routines through their awaiters), the innermost suspended frame to resume, and its current wait.
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    const void* owner = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> resumePoint;
    RoutineWait wait;
    std::exception_ptr failure;
    bool finished = false;
    bool stopRequested = false;
    bool running = false;
    bool ended = false;

    RoutineTask() = default;
    RoutineTask(const RoutineTask&) = delete;
    RoutineTask& operator=(const RoutineTask&) = delete;
    ~RoutineTask();
};

}  // namespace Detail

// Waits a routine can co_await. A wait that suspends ends at the earliest in the next routine step
// (WaitForEndOfFrame: in the next end-of-frame step, which for a wait begun during Update is the same
// frame's).
//   NextFrame                  the next routine step
//   WaitForSeconds(s)          scaled time: the sum of Time::deltaTime() over the following frames reaches s
//   WaitForSecondsRealtime(s)  Time::realtimeSinceStartup() has moved on by s
//   WaitUntil(p) / WaitWhile(p) p (or !p) asked once per routine step, first in the next one
//   a Routine (nested, same owner; goes on in the step in which it ends), a RoutineHandle (ended), a Promise
//   (settled either way); none of these waits when already over.
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

// A handle on a started routine. Copyable; inert once the routine has ended (or its scheduler is gone).
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const;
    // Stops the routine and the routines nested in it. From inside the routine itself, the routine runs on to
    // its next wait and is never resumed.
    void Stop() const;

    // True when this handle names that task (a routine may not wait for itself).
    bool Names(const Detail::RoutineTask* task) const { return task_.lock().get() == task; }

    bool operator==(const RoutineHandle& other) const {
        return !task_.owner_before(other.task_) && !other.task_.owner_before(task_);
    }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<Detail::RoutineTask> task) : task_(std::move(task)) {}
    std::weak_ptr<Detail::RoutineTask> task_;
};

// The awaiter behind every timed or conditional wait.
struct RoutineWaitAwaiter {
    Detail::RoutineWait wait;
    bool readyNow = false;

    Detail::RoutineTask* task = nullptr;

    bool await_ready() const noexcept { return readyNow && !task->stopRequested; }
    void await_suspend(std::coroutine_handle<> self) noexcept;
    void await_resume() const noexcept {}
};

// A coroutine run by a RoutineScheduler. Created suspended; Start (or co_await from another routine) runs it
// synchronously up to its first wait. A Routine that is never started destroys its frame unrun.
//
//   Routine Blink(int& n) { ++n; co_await NextFrame(); ++n; }
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;  // the routine that awaits this one, when nested

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;

        RoutineWaitAwaiter await_transform(NextFrame) const;
        RoutineWaitAwaiter await_transform(WaitForEndOfFrame) const;
        RoutineWaitAwaiter await_transform(WaitForSeconds w) const;
        RoutineWaitAwaiter await_transform(WaitForSecondsRealtime w) const;
        RoutineWaitAwaiter await_transform(WaitUntil w) const;
        RoutineWaitAwaiter await_transform(WaitWhile w) const;
        RoutineWaitAwaiter await_transform(const RoutineHandle& h) const;
        // Starts the routine nested in this one (same owner); this one goes on when it ends.
        RoutineNestedAwaiter await_transform(Routine&& child) const;

        // Resumes at the first routine step after the promise settles, whichever way; at once when it has
        // already settled. The routine reads the outcome from the promise itself.
        template <class T>
        RoutineWaitAwaiter await_transform(const Promise<T>& promise) const {
            RoutineWaitAwaiter awaiter;
            awaiter.task = task;
            if (!promise.IsPending()) {
                awaiter.readyNow = true;
                return awaiter;
            }
            auto settled = std::make_shared<bool>(false);
            promise.Finally([settled] { *settled = true; });
            awaiter.wait.ready = [settled] { return *settled; };
            return awaiter;
        }

        // Other folders make their own things awaitable by providing `ToRoutineWait(x)` (found by argument
        // dependent lookup) that returns one of the waits above.
        template <class W>
        requires requires(W&& w) { ToRoutineWait(std::forward<W>(w)); }
        auto await_transform(W&& w) const { return await_transform(ToRoutineWait(std::forward<W>(w))); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle_); }

private:
    friend class RoutineScheduler;
    friend struct RoutineNestedAwaiter;
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct RoutineNestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.handle_; }
    std::coroutine_handle<> await_suspend(Routine::Handle parent) noexcept;
    void await_resume() const noexcept {}
};

inline RoutineNestedAwaiter Routine::promise_type::await_transform(Routine&& child) const {
    return RoutineNestedAwaiter{std::move(child)};
}

// Runs routines. One per engine; the frame drives it with RunUpdate (after Update) and RunEndOfFrame.
// A failure escaping a routine is reported with Console::ReportUnhandled(e, "Routine") and ends that routine
// only. Destroying the scheduler destroys every suspended routine.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait. The handle is inert when the routine ended (or failed) already.
    RoutineHandle Start(Routine routine, const void* owner = nullptr);
    void Stop(const RoutineHandle& handle);
    void StopAll(const void* owner);
    void StopAll();

    // The frame's routine step: resumes every routine whose wait is over, each at most once.
    void RunUpdate();
    // Resumes the routines waiting for the end of the frame.
    void RunEndOfFrame();

    std::size_t RunningCount() const;

    // Step counters, read by the waits.
    std::uint64_t updateStep() const { return updateStep_; }
    std::uint64_t endOfFrameStep() const { return endStep_; }

private:
    using TaskPtr = std::shared_ptr<Detail::RoutineTask>;
    void Resume(const TaskPtr& task);
    void Run(bool endOfFrame);
    void End(const TaskPtr& task);

    std::vector<TaskPtr> tasks_;
    std::uint64_t updateStep_ = 0;
    std::uint64_t endStep_ = 0;
};

}  // namespace Tovu::Engine
