#pragma once

#include <functional>
#include <string>

#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "flow/transitions/FeatureTransitionAnimation.h"
#include "flow/transitions/TransitionData.h"

namespace Tovu::Transitions {

// Plays the load animation that covers the switch from the slot screen to an attack or a loot. Its object
// (full screen, above the screens) is inactive between transitions. The transition manager starts the
// animation, waits for it to hold while the target loads, continues it with the switch action and cleans it
// up at the end, or after a failure.
class FeatureTransitionController : public Engine::Behaviour {
public:
    // Template paths (Engine::TemplateRegistry) of the two load animations.
    std::string lootAnimationTemplatePath;
    std::string attackAnimationTemplatePath;
    // The load animation of the running transition, or none.
    Engine::Ref<FeatureTransitionAnimation> transitionView;

    // `attackAnimationTemplatePath` when isAttack, else `lootAnimationTemplatePath`.
    std::string TemplatePath(bool isAttack) const;

    // Activates this object, creates the animation from TemplatePath(isAttack) under `parent` (the slot's
    // animation parent; this object when null) and moves it under this object keeping its world placement.
    // Resolves when the animation reaches its hold state. When the template has a PlayerVsPlayerView, it
    // shows the two players of `data`. Rejected, with nothing left behind, when no template has the path,
    // when the template fails or when its root has no FeatureTransitionAnimation. An animation left by an
    // earlier transition that was not cleaned up is destroyed first.
    Engine::Promise<> StartLoadAnimation(bool isAttack, Engine::Transform* parent,
                                         const TransitionData& data);
    // Continues the running animation; `onTransitionAction` runs once at its switch point. Resolves when the
    // animation ends; rejected when no animation is running (see FeatureTransitionAnimation).
    Engine::Promise<> ContinueTransitionAnimation(std::function<void()> onTransitionAction);
    // Deactivates this object and destroys the animation, when there is one. Waits still pending on it are
    // rejected as abandoned.
    void Cleanup();

private:
    void DestroyView();
};

}  // namespace Tovu::Transitions
