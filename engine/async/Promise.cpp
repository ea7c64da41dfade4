/*
 * Holds the parts of promises that need no value type: the queue for handlers nested too deep, the
 * teardown of long chains, the sequence runner and the failure reports. The first three turn
 * recursion into loops, so stack use does not grow with chain length. The handler depth, its queue
 * and the teardown list are per thread, so a handler deferred on one thread is run by that same
 * thread.
 */
#include "engine/async/Promise.h"

#include <deque>

#include "engine/device/Console.h"

namespace Tovu::Engine {

namespace Detail {

int& HandlerDepth() {
    thread_local int depth = 0;
    return depth;
}

namespace {
std::deque<std::function<void()>>& DeferredHandlers() {
    thread_local std::deque<std::function<void()>> queue;
    return queue;
}
}  // namespace

void DeferHandler(std::function<void()> handler) {
    DeferredHandlers().push_back(std::move(handler));
}

void RunDeferredHandlers() {
    auto& queue = DeferredHandlers();
    while (!queue.empty()) {
        std::function<void()> next = std::move(queue.front());
        queue.pop_front();
        try {
            // Keeps the depth at 1 or more while the handler runs, so promises it settles do not
            // start a second drain inside this one; what they defer joins this queue.
            HandlerDepthGuard guard;
            next();
        } catch (...) {
            ReportEscapedHandlerFailure(std::current_exception());
        }
    }
}

void ReportEscapedHandlerFailure(const std::exception_ptr& e) noexcept {
    try {
        Console::ReportUnhandled(e, "Promise handler");
    } catch (...) {
    }
}

void DisposeIteratively(std::unique_ptr<Disposable> item) {
    // Plain pointers: this may run while the program's statics are destroyed, after thread-locals with
    // destructors are gone.
    thread_local Disposable* pending = nullptr;
    thread_local bool active = false;
    Disposable* raw = item.release();
    raw->next = pending;
    pending = raw;
    // Deleting an item can destroy further promises, which call back into here. The nested call
    // only links its item in and returns, leaving the outer loop to delete it.
    if (active) {
        return;
    }
    active = true;
    while (pending) {
        Disposable* d = pending;
        // Unlink before deleting, because the delete may push new items onto the list.
        pending = d->next;
        delete d;
    }
    active = false;
}

namespace {
struct SequenceRun {
    std::vector<std::function<Promise<>()>> steps;
    Promise<> result;
    std::size_t next = 0;
    bool looping = false;
    bool advanceRequested = false;
};

// Steps that resolve inside the call that starts them are taken in this loop rather than by recursion, so a
// long sequence of immediate steps runs on a flat stack.
void Advance(const std::shared_ptr<SequenceRun>& run) {
    // A step that settled at once calls back while the loop below is still on the stack; the flag
    // asks that loop for another round.
    if (run->looping) {
        run->advanceRequested = true;
        return;
    }
    run->looping = true;
    const auto n = static_cast<float>(run->steps.size());
    do {
        run->advanceRequested = false;
        if (!run->result.IsPending()) {
            break;
        }
        // Checked before any division by n, so an empty sequence resolves here.
        if (run->next == run->steps.size()) {
            run->result.Resolve();
            break;
        }
        const std::size_t i = run->next++;
        run->result.ReportProgress(static_cast<float>(i) / n);
        Promise<> step;
        try {
            std::function<Promise<>()> fn = std::move(run->steps[i]);
            if (!fn) {
                throw ArgumentNullException("a sequence step is empty");
            }
            step = fn();
        } catch (...) {
            run->result.Reject(std::current_exception());
            break;
        }
        // With 4 steps, a report of 0.5 from step 1 gives (1 + 0.5) / 4 = 0.375.
        step.Progress([run, i, n](float v) { run->result.ReportProgress((static_cast<float>(i) + v) / n); });
        step.Then([run] { Advance(run); },
                  [run](const std::exception_ptr& e) {
                      // The caller shares this promise and may have settled it meanwhile; a second
                      // settling would throw.
                      if (run->result.IsPending()) {
                          run->result.Reject(e);
                      }
                  });
    } while (run->advanceRequested);
    // When the step is still pending the loop ends here, and its handler later enters Advance
    // afresh.
    run->looping = false;
}
}  // namespace

Promise<> RunSequence(std::vector<std::function<Promise<>()>> steps) {
    auto run = std::make_shared<SequenceRun>();
    run->steps = std::move(steps);
    Promise<> result = run->result;
    Advance(run);
    return result;
}

}  // namespace Detail

Event<const std::exception_ptr&>& PromiseBase::UnhandledRejection() {
    static Event<const std::exception_ptr&> event;
    return event;
}

void PromiseBase::ReportUnhandledRejection(const std::exception_ptr& e) noexcept {
    try {
        auto& event = UnhandledRejection();
        if (event.Empty()) {
            Console::ReportUnhandled(e, "Promise");
        } else {
            event.Raise(e);
        }
    } catch (...) {
        // A subscriber threw: its own failure is reported here, and nothing may leave a noexcept
        // function.
        try {
            Console::ReportUnhandled(std::current_exception(), "Promise unhandled-rejection handler");
        } catch (...) {
        }
    }
}

void PromiseBase::ReportProgressHandlerFailure(const std::exception_ptr& e) noexcept {
    try {
        Console::ReportUnhandled(e, "Promise progress handler");
    } catch (...) {
    }
}

void PromiseBase::ThrowAlreadySettled(PromiseState state) {
    throw InvalidOperationException(state == PromiseState::Resolved ? "the promise is already resolved"
                                                                    : "the promise is already rejected");
}

void PromiseBase::ThrowNotResolved() {
    throw InvalidOperationException("the promise is not resolved");
}

void PromiseBase::ThrowNullFailure() {
    throw ArgumentNullException("a promise is rejected with a failure");
}

std::exception_ptr PromiseBase::SelfResolutionFailure() {
    // Returned rather than thrown, so that Follow can reject the target with it.
    return std::make_exception_ptr(InvalidOperationException("a promise cannot settle from itself"));
}

}  // namespace Tovu::Engine
