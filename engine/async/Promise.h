#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Exception.h"

namespace Tovu::Engine {

enum class PromiseState { Pending, Resolved, Rejected };

template <class T = void>
class Promise;

namespace Detail {

struct Unit {};

template <class T>
struct IsPromise : std::false_type {};
template <class T>
struct IsPromise<Promise<T>> : std::true_type {};
template <class T>
inline constexpr bool kIsPromise = IsPromise<T>::value;

// A handler's result R gives a derived promise: Promise<U> stays as it is (flattened), anything else is
// wrapped (void gives Promise<>).
template <class R>
struct Flatten {
    using type = Promise<R>;
};
template <class U>
struct Flatten<Promise<U>> {
    using type = Promise<U>;
};

// Handlers may take the value (or the failure) or nothing.
template <class F, class Arg>
auto OptionalArgResultType() {
    if constexpr (std::is_void_v<Arg>) {
        return std::type_identity<std::invoke_result_t<F&>>{};
    } else if constexpr (std::is_invocable_v<F&, const Arg&>) {
        return std::type_identity<std::invoke_result_t<F&, const Arg&>>{};
    } else {
        return std::type_identity<std::invoke_result_t<F&>>{};
    }
}
template <class F, class Arg>
using OptionalArgResult = std::decay_t<typename decltype(OptionalArgResultType<F, Arg>())::type>;

template <class F, class Arg>
decltype(auto) CallWithOptionalArg(F& f, const Arg& arg) {
    if constexpr (std::is_invocable_v<F&, const Arg&>) {
        return std::invoke(f, arg);
    } else {
        return std::invoke(f);
    }
}

// Settling runs handlers inside the settling call, which recurses along a chain. Up to this depth handlers
// run nested; deeper ones wait in a queue that the outermost settling call empties before it returns, so a
// chain of any length settles completely, in order, on a bounded stack.
inline constexpr int kMaxHandlerDepth = 32;
int& HandlerDepth();
void DeferHandler(std::function<void()> handler);
void RunDeferredHandlers();
// Handlers catch their callbacks' failures themselves; anything that still escapes (a derived promise settled
// by hand, say) is reported, and the other handlers run on.
void ReportEscapedHandlerFailure(const std::exception_ptr& e) noexcept;

struct HandlerDepthGuard {
    HandlerDepthGuard() { ++HandlerDepth(); }
    ~HandlerDepthGuard() { --HandlerDepth(); }
    HandlerDepthGuard(const HandlerDepthGuard&) = delete;
    HandlerDepthGuard& operator=(const HandlerDepthGuard&) = delete;
};

template <class F>
void RunHandler(F&& handler) {
    if (HandlerDepth() >= kMaxHandlerDepth) {
        DeferHandler(std::function<void()>(std::forward<F>(handler)));
        return;
    }
    try {
        HandlerDepthGuard guard;
        handler();
    } catch (...) {
        ReportEscapedHandlerFailure(std::current_exception());
    }
    if (HandlerDepth() == 0) {
        RunDeferredHandlers();
    }
}

// Dropping a long pending chain would destroy it recursively (each promise owns the next through its
// handlers). Handler lists of dying promises are handed here and destroyed one after another instead.
struct Disposable {
    virtual ~Disposable() = default;
    Disposable* next = nullptr;
};
template <class V>
struct DisposableOf final : Disposable {
    explicit DisposableOf(V&& v) : value(std::move(v)) {}
    V value;
};
void DisposeIteratively(std::unique_ptr<Disposable> item);

Promise<> RunSequence(std::vector<std::function<Promise<>()>> steps);

template <class T>
struct ValueSlot {
    std::optional<T> value;
};
template <>
struct ValueSlot<void> {};

template <class T>
struct PromiseCore : ValueSlot<T> {
    using Handler = std::function<void(const PromiseCore&)>;
    using ProgressHandler = std::function<void(float)>;

    PromiseState state = PromiseState::Pending;
    std::exception_ptr error;
    std::vector<Handler> handlers;
    std::vector<ProgressHandler> progressHandlers;

    PromiseCore() = default;
    PromiseCore(const PromiseCore&) = delete;
    PromiseCore& operator=(const PromiseCore&) = delete;
    ~PromiseCore() {
        if (!handlers.empty() || !progressHandlers.empty()) {
            using Lists = std::pair<std::vector<Handler>, std::vector<ProgressHandler>>;
            DisposeIteratively(std::make_unique<DisposableOf<Lists>>(
                Lists{std::move(handlers), std::move(progressHandlers)}));
        }
    }
};

}  // namespace Detail

// The part of every promise that does not depend on its value type.
class PromiseBase {
public:
    // The process-wide report of failures that reached the end of a chain ended with Done. Subscribers are
    // called in order; with none subscribed the failure goes to Console::ReportUnhandled(e, "Promise").
    static Event<const std::exception_ptr&>& UnhandledRejection();

protected:
    static void ReportUnhandledRejection(const std::exception_ptr& e) noexcept;
    static void ReportProgressHandlerFailure(const std::exception_ptr& e) noexcept;
    [[noreturn]] static void ThrowAlreadySettled(PromiseState state);
    [[noreturn]] static void ThrowNotResolved();
    [[noreturn]] static void ThrowNullFailure();
    static std::exception_ptr SelfResolutionFailure();
};

// A value (or, for Promise<>, an event) that arrives later, or a failure instead. A Promise is a handle:
// copies share one state. Everything runs on the main thread and settles synchronously: handlers run in the
// order they were attached, inside the call that settles the promise; a handler attached to a settled promise
// runs at once. A failure thrown by a handler rejects the promise that handler's call returned.
//
//   Load().Then([](const Data& d) { return Show(d); })   // Show returns Promise<bool>: result Promise<bool>
//         .Catch([](const std::exception_ptr& e) { Log(e); return false; })
//         .Done();
template <class T>
class Promise : public PromiseBase {
    static_assert(!Detail::kIsPromise<T>, "a promise of a promise is flattened: use Promise<U>");
    static_assert(!std::is_reference_v<T>, "a promise holds a value, not a reference");

    using State = Detail::PromiseCore<T>;
    using Stored = std::conditional_t<std::is_void_v<T>, Detail::Unit, T>;
    static constexpr bool kVoid = std::is_void_v<T>;

public:
    using ValueType = T;

    // A new pending promise.
    Promise() : state_(std::make_shared<State>()) {}
    Promise(const Promise&) = default;
    Promise& operator=(const Promise&) = default;

    static Promise Resolved() requires kVoid {
        Promise p;
        p.Resolve();
        return p;
    }
    static Promise Resolved(Stored value) requires(!kVoid) {
        Promise p;
        p.Resolve(std::move(value));
        return p;
    }
    static Promise Rejected(std::exception_ptr failure) {
        Promise p;
        p.Reject(std::move(failure));
        return p;
    }
    template <class E>
    requires std::derived_from<std::decay_t<E>, std::exception>
    static Promise Rejected(E&& failure) {
        return Rejected(std::make_exception_ptr(std::forward<E>(failure)));
    }

    // Settling a promise that has settled already throws InvalidOperationException.
    void Resolve() const requires kVoid { Settle(PromiseState::Resolved, nullptr); }
    void Resolve(Stored value) const requires(!kVoid) {
        Settle(PromiseState::Resolved, nullptr, std::move(value));
    }
    void Reject(std::exception_ptr failure) const {
        if (!failure) {
            ThrowNullFailure();
        }
        Settle(PromiseState::Rejected, std::move(failure));
    }
    template <class E>
    requires std::derived_from<std::decay_t<E>, std::exception>
    void Reject(E&& failure) const { Reject(std::make_exception_ptr(std::forward<E>(failure))); }

    // Calls the progress handlers with the value, while the promise is pending (later reports are dropped).
    // The value is the reporter's own scale: the engine does not clamp it.
    void ReportProgress(float progress) const {
        if (state_->state != PromiseState::Pending || state_->progressHandlers.empty()) {
            return;
        }
        std::vector<typename State::ProgressHandler> snapshot = state_->progressHandlers;
        for (auto& h : snapshot) {
            Detail::RunHandler([h = std::move(h), progress] {
                try {
                    h(progress);
                } catch (...) {
                    ReportProgressHandlerFailure(std::current_exception());
                }
            });
        }
    }

    PromiseState state() const { return state_->state; }
    bool IsPending() const { return state_->state == PromiseState::Pending; }
    bool IsResolved() const { return state_->state == PromiseState::Resolved; }
    bool IsRejected() const { return state_->state == PromiseState::Rejected; }
    // The value of a resolved promise; InvalidOperationException otherwise.
    const Stored& value() const requires(!kVoid) {
        if (state_->state != PromiseState::Resolved) {
            ThrowNotResolved();
        }
        return *state_->value;
    }
    // The failure of a rejected promise; null otherwise.
    std::exception_ptr error() const { return state_->error; }

    // Two handles on the same promise.
    bool operator==(const Promise& other) const { return state_ == other.state_; }

    // onResolved takes the value (or nothing). Its result R gives the derived promise: Promise<U> when R is
    // Promise<U> (it settles as that promise does), Promise<R> otherwise. A rejection passes through.
    template <class F>
    auto Then(F&& onResolved) const {
        using R = Detail::OptionalArgResult<std::decay_t<F>, T>;
        using D = typename Detail::Flatten<R>::type;
        D derived;
        ForwardProgress(derived);
        Attach([derived, f = std::forward<F>(onResolved)](const State& s) mutable {
            if (s.state == PromiseState::Resolved) {
                SettleFrom(derived, [&]() -> decltype(auto) { return CallOnValue(f, s); });
            } else {
                derived.Reject(s.error);
            }
        });
        return derived;
    }

    // As Then, with onRejected (taking the failure or nothing) in place of the pass-through: its result
    // settles the derived promise the same way (a value or a promise of onResolved's type; nothing for
    // Promise<>).
    template <class F, class G>
    auto Then(F&& onResolved, G&& onRejected) const {
        using R = Detail::OptionalArgResult<std::decay_t<F>, T>;
        using D = typename Detail::Flatten<R>::type;
        using RE = Detail::OptionalArgResult<std::decay_t<G>, std::exception_ptr>;
        static_assert(std::is_same_v<typename Detail::Flatten<RE>::type, D>,
                      "the rejection handler must give what the resolution handler gives");
        D derived;
        ForwardProgress(derived);
        Attach([derived, f = std::forward<F>(onResolved),
                g = std::forward<G>(onRejected)](const State& s) mutable {
            if (s.state == PromiseState::Resolved) {
                SettleFrom(derived, [&]() -> decltype(auto) { return CallOnValue(f, s); });
            } else {
                SettleFrom(derived,
                           [&]() -> decltype(auto) { return Detail::CallWithOptionalArg(g, s.error); });
            }
        });
        return derived;
    }

    // onRejected takes the failure (or nothing) and handles it: the derived promise resolves after it (or
    // rejects when it throws). A handler returning nothing gives Promise<>; on a Promise<T>, a handler
    // returning a T (or a Promise<T>) gives Promise<T>, resolved with the source's value or the handler's.
    template <class F>
    auto Catch(F&& onRejected) const {
        using RE = Detail::OptionalArgResult<std::decay_t<F>, std::exception_ptr>;
        using D = typename Detail::Flatten<RE>::type;
        static_assert(std::is_same_v<D, Promise<>> || std::is_same_v<D, Promise<T>>,
                      "a catch handler returns nothing, or the promise's value type (or a promise of it)");
        D derived;
        ForwardProgress(derived);
        Attach([derived, f = std::forward<F>(onRejected)](const State& s) mutable {
            if (s.state == PromiseState::Resolved) {
                if constexpr (std::is_same_v<D, Promise<>>) {
                    derived.Resolve();
                } else {
                    derived.Resolve(*s.value);
                }
            } else {
                SettleFrom(derived,
                           [&]() -> decltype(auto) { return Detail::CallWithOptionalArg(f, s.error); });
            }
        });
        return derived;
    }

    // Runs onSettled (no arguments) either way; the derived promise then settles as this one did, or rejects
    // with onSettled's failure when it throws.
    template <class F>
    Promise Finally(F&& onSettled) const {
        Promise derived;
        ForwardProgress(derived);
        Attach([derived, f = std::forward<F>(onSettled)](const State& s) mutable {
            try {
                f();
            } catch (...) {
                derived.Reject(std::current_exception());
                return;
            }
            if (s.state == PromiseState::Rejected) {
                derived.Reject(s.error);
            } else if constexpr (kVoid) {
                derived.Resolve();
            } else {
                derived.Resolve(*s.value);
            }
        });
        return derived;
    }

    // Ends a chain: a rejection that gets here (or a failure of the handlers) goes to UnhandledRejection.
    void Done() const {
        Attach([](const State& s) {
            if (s.state == PromiseState::Rejected) {
                ReportUnhandledRejection(s.error);
            }
        });
    }
    template <class F>
    void Done(F&& onResolved) const {
        Then(std::forward<F>(onResolved)).Done();
    }
    template <class F, class G>
    void Done(F&& onResolved, G&& onRejected) const {
        Then(std::forward<F>(onResolved), std::forward<G>(onRejected)).Done();
    }

    // Adds a progress handler (taking a float), kept until the promise settles. Returns this promise.
    template <class F>
    const Promise& Progress(F&& onProgress) const {
        if (state_->state == PromiseState::Pending) {
            state_->progressHandlers.emplace_back(std::forward<F>(onProgress));
        }
        return *this;
    }

    // A promise that resolves when all have resolved (with their values in order, for a value type) and
    // rejects with the first rejection. Each progress report of one of them reports the mean of the last
    // values of all (a resolved one counts as 1). With none, it is resolved at once.
    static auto All(std::vector<Promise> promises) {
        using D = std::conditional_t<kVoid, Promise<>, Promise<std::vector<Stored>>>;
        D result;
        if (promises.empty()) {
            if constexpr (kVoid) {
                result.Resolve();
            } else {
                result.Resolve({});
            }
            return result;
        }
        struct Shared {
            std::vector<float> progress;
            std::vector<std::optional<Stored>> values;
            std::size_t remaining = 0;
        };
        auto shared = std::make_shared<Shared>();
        shared->progress.assign(promises.size(), 0.0f);
        shared->values.resize(kVoid ? 0 : promises.size());
        shared->remaining = promises.size();
        for (std::size_t i = 0; i < promises.size(); ++i) {
            promises[i].Progress([shared, result, i](float v) {
                shared->progress[i] = v;
                float sum = 0;
                for (float p : shared->progress) {
                    sum += p;
                }
                result.ReportProgress(sum / static_cast<float>(shared->progress.size()));
            });
            promises[i].Attach([shared, result, i](const State& s) {
                if (!result.IsPending()) {
                    return;
                }
                if (s.state == PromiseState::Rejected) {
                    result.Reject(s.error);
                    return;
                }
                shared->progress[i] = 1.0f;
                if constexpr (!kVoid) {
                    shared->values[i] = *s.value;
                }
                if (--shared->remaining == 0) {
                    if constexpr (kVoid) {
                        result.Resolve();
                    } else {
                        std::vector<Stored> values;
                        values.reserve(shared->values.size());
                        for (auto& v : shared->values) {
                            values.push_back(std::move(*v));
                        }
                        result.Resolve(std::move(values));
                    }
                }
            });
        }
        return result;
    }

    // Runs the steps one after another, each when the one before has resolved; rejects with the first failure
    // (a step that throws counts as one) and skips the rest. Progress, for n steps: i/n as step i (from 0)
    // starts, and (i + v)/n for each report v of step i. With no steps, it is resolved at once.
    static Promise<> Sequence(std::vector<std::function<Promise<>()>> steps) requires kVoid {
        return Detail::RunSequence(std::move(steps));
    }

private:
    template <class>
    friend class Promise;

    template <class F>
    static decltype(auto) CallOnValue(F& f, const State& s) {
        if constexpr (kVoid) {
            return std::invoke(f);
        } else {
            return Detail::CallWithOptionalArg(f, *s.value);
        }
    }

    // Settles `derived` from what `call` gives: a value, nothing, a promise to follow, or a failure.
    template <class U, class Call>
    static void SettleFrom(const Promise<U>& derived, Call&& call) {
        using R = std::decay_t<std::invoke_result_t<Call&>>;
        if constexpr (Detail::kIsPromise<R>) {
            static_assert(std::is_same_v<R, Promise<U>>);
            std::optional<R> inner;
            try {
                inner.emplace(call());
            } catch (...) {
                derived.Reject(std::current_exception());
                return;
            }
            inner->Follow(derived);
        } else if constexpr (std::is_void_v<R>) {
            static_assert(std::is_void_v<U>, "this handler must return a value");
            try {
                call();
            } catch (...) {
                derived.Reject(std::current_exception());
                return;
            }
            derived.Resolve();
        } else {
            static_assert(!std::is_void_v<U>, "this handler must return nothing");
            std::optional<R> result;
            try {
                result.emplace(call());
            } catch (...) {
                derived.Reject(std::current_exception());
                return;
            }
            derived.Resolve(std::move(*result));
        }
    }

    // `target` settles as this promise does and hears its progress.
    void Follow(const Promise& target) const {
        if (state_ == target.state_) {
            target.Reject(SelfResolutionFailure());
            return;
        }
        ForwardProgress(target);
        Attach([target](const State& s) {
            if (s.state == PromiseState::Rejected) {
                target.Reject(s.error);
            } else if constexpr (kVoid) {
                target.Resolve();
            } else {
                target.Resolve(*s.value);
            }
        });
    }

    template <class U>
    void ForwardProgress(const Promise<U>& derived) const {
        if (state_->state == PromiseState::Pending) {
            state_->progressHandlers.emplace_back([derived](float v) { derived.ReportProgress(v); });
        }
    }

    void Attach(typename State::Handler handler) const {
        if (state_->state == PromiseState::Pending) {
            state_->handlers.push_back(std::move(handler));
            return;
        }
        Detail::RunHandler([s = state_, h = std::move(handler)] { h(*s); });
    }

    template <class... V>
    void Settle(PromiseState to, std::exception_ptr failure, V&&... value) const {
        // Handlers may drop or reassign the handle this was called on: work from a copy of the state.
        std::shared_ptr<State> keep = state_;
        State& s = *keep;
        if (s.state != PromiseState::Pending) {
            ThrowAlreadySettled(s.state);
        }
        s.state = to;
        s.error = std::move(failure);
        if constexpr (sizeof...(V) > 0) {
            s.value.emplace(std::forward<V>(value)...);
        }
        // The lists are moved out first: a handler may attach more (to a settled promise they run at once).
        std::vector<typename State::Handler> handlers = std::move(s.handlers);
        s.handlers.clear();
        s.progressHandlers.clear();
        for (auto& h : handlers) {
            Detail::RunHandler([keep, h = std::move(h)] { h(*keep); });
        }
    }

    std::shared_ptr<State> state_;
};

}  // namespace Tovu::Engine
