#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"

namespace Tovu::UI {

// A place that collected rewards fly to, opened and closed by animator triggers. Show activates the object
// and, animated, plays openTrigger until the animator stands in openState. Hide without animation
// deactivates the object; animated, it plays closeTrigger until closedState (the object stays active) while
// `animating` is on, and a second animated Hide during that close resolves at once and sets nothing.
//
// The promises never reject: a wait that the animator abandons (another wait on it, the object deactivated
// or destroyed) resolves them too, and without an animator they resolve at once. Main thread only.
class ToggledCollectTarget : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;
    std::string openTrigger;
    std::string closeTrigger;
    std::string receiveTrigger;
    std::string openState;
    std::string closedState;
    // True while an animated Hide plays.
    bool animating = false;

    // The rectangle transform of the first fly destination marker (GFX::CollectAnimationTarget) on this
    // object or below it, inactive ones included; null when there is none (or it has a plain transform).
    Engine::RectTransform* AnimatedTarget() const;

    Engine::Promise<> Show(bool animated);
    Engine::Promise<> Hide(bool animated);
    // Plays the receive animation (receiveTrigger).
    void SetReceiveAnimation();
};

}  // namespace Tovu::UI
