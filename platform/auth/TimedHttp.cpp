/*
 * Pairs the client's promise for each request with one for the caller, and settles the caller's
 * from whichever comes first: the transport's outcome, a deadline seen by Update, or a
 * cancellation. Deadlines and cancellations share Abort, which rejects the caller before it
 * cancels the transfer. The list of entries sits in a shared state that handlers reach through
 * weak pointers, so a late callback does no list work once the owner is gone.
 */
#include "platform/auth/TimedHttp.h"

#include <algorithm>
#include <cmath>

namespace Tovu::Platform {

using Engine::HttpResponse;
using Engine::Promise;

namespace {

// Rounds up to whole seconds: 0.5 reads "1 s" and 10 reads "10 s".
std::string TimeoutMessage(double seconds) {
    return "the request timed out after " + std::to_string(static_cast<long long>(std::ceil(seconds))) + " s";
}

}  // namespace

TimedHttp::TimedHttp(Engine::HttpClient& http, const Engine::IClock& clock) : http_(http), clock_(clock) {}

TimedHttp::~TimedHttp() {
    CancelAll();
    // Expires the weak pointers, which tells an Update or CancelAll loop further up the stack that
    // this object is gone.
    state_.reset();
}

Promise<HttpResponse> TimedHttp::Send(Engine::HttpRequest request) {
    auto entry = std::make_shared<Entry>();
    entry->timeoutSeconds = request.timeoutSeconds;
    if (request.timeoutSeconds > 0) {
        entry->deadline = clock_.RealtimeSeconds() + request.timeoutSeconds;
    }
    Promise<HttpResponse> result = entry->result;
    entry->transfer = http_.Send(std::move(request));
    // Listed only once the client has taken the request, so a throw from its Send leaves no entry
    // behind.
    state_->entries.push_back(entry);
    std::weak_ptr<State> weak = state_;
    std::weak_ptr<Entry> weakEntry = entry;
    auto forget = [weak, weakEntry] {
        auto state = weak.lock();
        auto e = weakEntry.lock();
        if (state && e) {
            auto& list = state->entries;
            list.erase(std::remove(list.begin(), list.end(), e), list.end());
        }
    };
    // The handlers hold the caller's promise, not the entry: a finished entry leaves the list and dies.
    entry->transfer.Then(
        [forget, result, timeout = entry->timeoutSeconds](const HttpResponse& reply) {
            forget();
            if (!result.IsPending()) {
                return;
            }
            // The transport reports its own time-out as a reply; it becomes the same exception as
            // a missed deadline.
            if (reply.isTimeout()) {
                result.Reject(Engine::TimeoutException(TimeoutMessage(timeout)));
            } else {
                result.Resolve(reply);
            }
        },
        [forget, result](const std::exception_ptr& failure) {
            forget();
            // After an Abort the caller's promise is already rejected, and the cancelled
            // transfer's own rejection is dropped here.
            if (result.IsPending()) {
                result.Reject(failure);
            }
        });
    return result;
}

void TimedHttp::Remove(const std::shared_ptr<Entry>& entry) {
    auto& list = state_->entries;
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

void TimedHttp::Abort(const std::shared_ptr<Entry>& entry, std::exception_ptr failure) {
    Remove(entry);
    // Reject first: the cancellation's own rejection then finds the caller's promise settled. A handler of
    // the rejection may destroy this object, so nothing of it is touched afterwards (the client outlives it).
    Engine::HttpClient& http = http_;
    Promise<HttpResponse> transfer = entry->transfer;
    if (entry->result.IsPending()) {
        entry->result.Reject(std::move(failure));
    }
    http.Cancel(transfer);
}

void TimedHttp::Update() {
    const double now = clock_.RealtimeSeconds();
    std::vector<std::shared_ptr<Entry>> expired;
    for (const auto& e : state_->entries) {
        if (e->deadline > 0 && now >= e->deadline) {
            expired.push_back(e);
        }
    }
    // Rejections run the callers' handlers, which may start or cancel requests: the list is not walked here.
    std::weak_ptr<State> alive = state_;
    for (const auto& e : expired) {
        // A handler run by the previous Abort may have destroyed this object, whose destructor has
        // then rejected the entries left in the list.
        if (alive.expired()) {
            return;
        }
        Abort(e, std::make_exception_ptr(Engine::TimeoutException(TimeoutMessage(e->timeoutSeconds))));
    }
}

void TimedHttp::CancelAll() {
    if (!state_) {
        return;
    }
    // A copy, because each Abort erases its entry from the list.
    std::vector<std::shared_ptr<Entry>> all = state_->entries;
    std::weak_ptr<State> alive = state_;
    for (const auto& e : all) {
        if (alive.expired()) {
            return;
        }
        Abort(e, std::make_exception_ptr(Engine::OperationCanceledException("the request was cancelled")));
    }
}

bool TimedHttp::Cancel(const Promise<HttpResponse>& promise) {
    for (const auto& e : state_->entries) {
        if (e->result == promise) {
            // Abort erases the entry from the list being walked, which would leave the reference e
            // dangling; this copy keeps the entry alive until Abort is done.
            auto keep = e;
            Abort(keep,
                  std::make_exception_ptr(Engine::OperationCanceledException("the request was cancelled")));
            return true;
        }
    }
    return false;
}

}  // namespace Tovu::Platform
