#pragma once

#include <memory>
#include <string>

#include "core/events/GameEventArg.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Core::Animations {

// Lets a clip announce a named moment on a channel: a clip event calling "SendEvent" on the animator's object
// raises `animationEvent` with `eventId` (a std::string). Several of these on one object each raise their
// own.
class AnimatorEvent : public Engine::Behaviour, public Engine::AnimationEventReceiver {
public:
    static constexpr const char* kFunctionName = "SendEvent";

    std::string eventId;
    std::shared_ptr<Events::GameEventArg> animationEvent;

    AnimatorEvent();

    // A channel left unset is a scene error: NullReferenceError, which the animator reports.
    void SendEvent();
};

}  // namespace Tovu::Core::Animations
