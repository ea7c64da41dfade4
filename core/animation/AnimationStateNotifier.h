#pragma once

#include <memory>

#include "core/events/GameEventArg.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/base/Event.h"

namespace Tovu::Core::Animations {

// A state behaviour that announces its state's entry: to code through the static AnimationStateEnter (with
// the animator and the state's short-name hash, which reward fly effects compare with their own), and, when
// stateEnterEvent is set, on that channel with an AnimationStateData. In a controller file:
//   "behaviours": [{"type": "AnimationStateNotifier", "stateEnterEvent": "Events/SomeStateEntered"}]
// where stateEnterEvent is the resource path of a GameEventArg channel (optional).
class AnimationStateNotifier : public Engine::StateMachineBehaviour {
public:
    static constexpr const char* kTypeName = "AnimationStateNotifier";

    // Raised on every entry of a state that carries a notifier. Handlers run in subscription order; a
    // handler whose target object has died is skipped. A failure ends the raise and is reported by the
    // animator, which goes on.
    static Engine::Event<Engine::Animator*, int>& AnimationStateEnter();

    std::shared_ptr<Events::GameEventArg> stateEnterEvent;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};

}  // namespace Tovu::Core::Animations
