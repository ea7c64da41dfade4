#pragma once

namespace Tovu::Core::Animations {

// Makes the framework's state behaviours nameable in animator controller files: "AnimationStateNotifier"
// (member "stateEnterEvent": the resource path of a GameEventArg channel, optional) and
// "AnimationDelayedTrigger" (members "trigger" and "delay"). Call once at start, before controllers load;
// calling again changes nothing.
void RegisterAnimationBehaviourTypes();

}  // namespace Tovu::Core::Animations
