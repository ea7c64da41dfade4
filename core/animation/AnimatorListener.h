#pragma once

#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"
#include "engine/async/Routine.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Core::Animations {

// Hosts the state wait of one animator object, so there is at most one wait per object. Added on demand by
// AnimatorExtensions::WaitForState.
//
// A wait checks the current state of the animator's first layer at once (an animator already in the state
// resolves before the call returns) and then once a frame, in the routine step; there is no time-out. A wait
// that can no longer finish is not left pending: it is rejected with AnimatorWaitCancelledException when a
// newer wait replaces it, when this object is deactivated or destroyed, or when the animator is destroyed.
// Its continuations therefore never run against a destroyed object and are released. Main thread only.
class AnimatorListener : public Engine::Behaviour {
public:
    Engine::Promise<> WaitForState(Engine::Animator* animator, const std::string& stateName);

    // A wait is pending.
    bool IsWaiting() const { return pending_.has_value(); }

protected:
    void OnDisable() override;

private:
    Engine::Routine WaitRoutine(Engine::Ref<Engine::Animator> animator, std::string stateName,
                                Engine::Promise<> promise);
    // Forgets the promise when it is the pending one (before it settles, so its handlers may start a new
    // wait).
    void Release(const Engine::Promise<>& promise);
    void CancelPending(const std::string& reason, std::exception_ptr inner = nullptr);

    std::optional<Engine::Promise<>> pending_;
};

}  // namespace Tovu::Core::Animations
