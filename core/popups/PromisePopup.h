#pragma once

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "core/popups/BasePromisePopup.h"
#include "core/popups/PopupCancelledException.h"
#include "engine/async/Promise.h"

namespace Tovu::Core {

namespace Detail {

void WarnSettledTwice(const BasePromisePopup& popup);

// The life-cycle promise that the three popup bases share: made anew by each show. A show that replaces a
// pending one rejects the earlier promise with PopupCancelledException, so no caller waits for it for ever.
template <class TResult>
class LifeCyclePopup : public BasePromisePopup {
public:
    bool HasPendingShow() const final { return shown_ && lifeCyclePromise.IsPending(); }

    Engine::Promise<> WhenShowSettles() const final {
        return lifeCyclePromise.Then([] {}, [] {});
    }

    bool CancelShow(const std::string& reason) final {
        if (!HasPendingShow()) {
            return false;
        }
        lifeCyclePromise.Reject(PopupCancelledException(reason));
        return true;
    }

protected:
    // Pending from ShowPopup until the popup settles it.
    Engine::Promise<TResult> lifeCyclePromise;

    Engine::Promise<TResult> BeginShow() {
        const bool replacing = HasPendingShow();
        Engine::Promise<TResult> earlier = lifeCyclePromise;
        lifeCyclePromise = Engine::Promise<TResult>();
        shown_ = true;
        if (replacing) {
            earlier.Reject(PopupCancelledException("the popup '" + gameObject()->name() +
                                                   "' was shown again before its earlier show settled"));
        }
        return lifeCyclePromise;
    }

    // Resolve the current show. A show that has settled already is left as it is: silently when it was
    // cancelled (a close animation may end after a restart), with a warning otherwise.
    template <class... V>
    void ResolveLifeCycle(V&&... value) {
        if (lifeCyclePromise.IsPending()) {
            lifeCyclePromise.Resolve(std::forward<V>(value)...);
        } else if (!Engine::IsException<PopupCancelledException>(lifeCyclePromise.error())) {
            WarnSettledTwice(*this);
        }
    }
    // Rejects the current show, when it is pending, with the popup's own failure.
    void RejectLifeCycle(std::exception_ptr failure) {
        if (lifeCyclePromise.IsPending()) {
            lifeCyclePromise.Reject(std::move(failure));
        } else if (!Engine::IsException<PopupCancelledException>(lifeCyclePromise.error())) {
            WarnSettledTwice(*this);
        }
    }

private:
    bool shown_ = false;
};

}  // namespace Detail

// The popup bases. One template stands for the three kinds:
//   PromisePopup<>                  ShowPopup()      -> Promise<>         (HandlePopupOpen)
//   PromisePopup<TData>             ShowPopup(data)  -> Promise<>         (HandlePopupData, Resolve())
//   PromisePopup<TData, TResult>    ShowPopup(data)  -> Promise<TResult>  (HandlePopupData, Resolve(result))
// Each show makes a new pending life-cycle promise, fills the view and returns the promise.
template <class TData = void, class TResult = void>
class PromisePopup : public Detail::LifeCyclePopup<TResult> {
    static_assert(!std::is_void_v<TData>, "a popup with a result takes data: PromisePopup<TData, TResult>");

public:
    using DataType = TData;
    using ResultType = TResult;

    Engine::Promise<TResult> ShowPopup(const TData& data) {
        Engine::Promise<TResult> promise = this->BeginShow();
        HandlePopupData(data);
        return promise;
    }

protected:
    virtual void HandlePopupData(const TData& data) = 0;
    // Resolves the life-cycle promise with the result (see LifeCyclePopup::ResolveLifeCycle).
    virtual void Resolve(TResult result) { this->ResolveLifeCycle(std::move(result)); }
};

template <class TData>
class PromisePopup<TData, void> : public Detail::LifeCyclePopup<void> {
public:
    using DataType = TData;
    using ResultType = void;

    Engine::Promise<> ShowPopup(const TData& data) {
        Engine::Promise<> promise = this->BeginShow();
        HandlePopupData(data);
        return promise;
    }

protected:
    virtual void HandlePopupData(const TData& data) = 0;
    // A debugging entry point that no popup overrides.
    virtual void DebugShowPopup(const TData& /*data*/) {}
    virtual void Resolve() { this->ResolveLifeCycle(); }
};

template <>
class PromisePopup<void, void> : public Detail::LifeCyclePopup<void> {
public:
    using DataType = void;
    using ResultType = void;

    Engine::Promise<> ShowPopup() {
        Engine::Promise<> promise = this->BeginShow();
        HandlePopupOpen();
        return promise;
    }

protected:
    virtual void HandlePopupOpen() {}
};

}  // namespace Tovu::Core
