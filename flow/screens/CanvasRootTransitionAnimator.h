#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/animation/AnimationStateData.h"
#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Managers {

// Plays the two canvas animations out of the map: back to the slot machine and on to the covel. Each sets its
// trigger on the canvas root's animator and returns a promise that resolves when the animation has reached
// its end state: the scene binds HandleMapToReels and HandleMapToCovel to the state-entry notifications of
// those end states, and either of them resolves the animation that is playing and switches the animator off.
//
// One animation at a time: starting one while another is still playing rejects the earlier promise with
// OperationCanceledException, so nothing waits on it for ever; so does destroying the component. Without an
// animator the promise is rejected with NullReferenceError. Main thread only.
class CanvasRootTransitionAnimator : public Engine::Behaviour {
public:
    static constexpr const char* kMapToSlotsSound = "transition_map_to_slots";
    static constexpr const char* kReplacedMessage = "Another canvas transition started before this one ended";
    static constexpr const char* kDestroyedMessage = "The canvas transition animator was destroyed";

    Engine::Ref<Engine::Animator> animator;
    std::string mapToSlotsTrigger;
    std::string mapToCovelTrigger;
    // The registered sound service when not set by the time the component wakes; none plays nothing.
    std::shared_ptr<Audio::ISoundService> soundService;

    Engine::Promise<> MapToSlots();
    Engine::Promise<> MapToCovel();
    // Switch the animator on and off.
    void Activate();
    void Deactivate();

    // State-entry notifications of the two end states; a notification of another animator is ignored.
    void HandleMapToReels(const Core::Animations::AnimationStateData& stateData);
    void HandleMapToCovel(const Core::Animations::AnimationStateData& stateData);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Promise<> Play(const std::string& trigger);
    void HandleEndState(const Core::Animations::AnimationStateData& stateData);

    std::optional<Engine::Promise<>> lifecyclePromise;
};

}  // namespace Tovu::Managers
