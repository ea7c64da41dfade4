/*
 * Binds the clip function name to SendEvent at construction, so a clip event reaches the channel.
 */
#include "core/animation/AnimatorEvent.h"

#include <any>

#include "engine/base/Exception.h"

namespace Tovu::Core::Animations {

AnimatorEvent::AnimatorEvent() {
    OnAnimationEvent(kFunctionName, [this] { SendEvent(); });
}

void AnimatorEvent::SendEvent() {
    if (!animationEvent) {
        throw Engine::NullReferenceError("AnimatorEvent on '" + gameObject()->name() +
                                         "' has no animationEvent channel");
    }
    // Sent as a std::string; listeners must cast to that type.
    animationEvent->Raise(std::any(eventId));
}

}  // namespace Tovu::Core::Animations
