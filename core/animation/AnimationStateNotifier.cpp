/*
 * Passes a state entry on to the static event first and the channel second, so a handler that
 * throws in the first keeps the channel from being raised.
 */
#include "core/animation/AnimationStateNotifier.h"

#include <any>

#include "core/animation/AnimationStateData.h"
#include "core/logger/TovuLogger.h"

namespace Tovu::Core::Animations {

Engine::Event<Engine::Animator*, int>& AnimationStateNotifier::AnimationStateEnter() {
    // Created on first use and shared by all notifiers.
    static Engine::Event<Engine::Animator*, int> event;
    return event;
}

void AnimationStateNotifier::OnStateEnter(Engine::Animator& animator,
                                          const Engine::AnimatorStateInfo& stateInfo, int /*layerIndex*/) {
    Logger::TovuLogger::Log("Enter state " + animator.ToString());
    AnimationStateEnter().Raise(&animator, stateInfo.shortNameHash);
    if (stateEnterEvent) {
        // Listeners must cast the std::any to exactly AnimationStateData.
        stateEnterEvent->Raise(
            std::any(AnimationStateData{Engine::Ref<Engine::Animator>(&animator), stateInfo}));
    }
}

}  // namespace Tovu::Core::Animations
