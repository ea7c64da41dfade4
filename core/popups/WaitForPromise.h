#pragma once

#include "engine/async/Promise.h"

namespace Tovu::Core {

// A routine wait that ends when a promise settles, resolved or rejected alike:
//   co_await WaitForPromise(popupService->CreateAndShowPopup<QuitDialog>());
// An already settled promise ends the wait at once. The routine reads the outcome from the promise itself.
class WaitForPromise {
public:
    template <class T>
    explicit WaitForPromise(const Engine::Promise<T>& promise) {
        Engine::Promise<> own = own_;
        promise.Then([own] { own.Resolve(); }, [own] { own.Resolve(); });
    }

    // True while the awaited promise is pending.
    bool keepWaiting() const { return own_.IsPending(); }
    // Settles (resolved) when the awaited promise settles.
    const Engine::Promise<>& promise() const { return own_; }

private:
    Engine::Promise<> own_;
};

// Lets a routine co_await a WaitForPromise.
inline Engine::Promise<> ToRoutineWait(const WaitForPromise& wait) {
    return wait.promise();
}

}  // namespace Tovu::Core
