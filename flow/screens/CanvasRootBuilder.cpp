/*
 * Assembles the object that plays the canvas animations and tells the transition code when one has
 * finished. A trigger leaves idle for a half-second animation, whose full run leads into its end
 * state; that state's notifier raises a channel, and a listener on the same object passes it to
 * the handler on CanvasRootTransitionAnimator.
 */
#include "flow/screens/CanvasRootBuilder.h"

#include "core/animation/AnimationStateNotifier.h"
#include "core/animation/GameEventAnimationListener.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/SceneManager.h"

namespace Tovu::Managers {

namespace {

// "idle" waits for a trigger; each animation ends in a state of its own, which announces that it was reached.
constexpr const char* kCanvasController = R"({
  "parameters": [
    {"name": "toSlots", "type": "Trigger"},
    {"name": "toCovel", "type": "Trigger"}
  ],
  "layers": [{
    "defaultState": "idle",
    "states": [
      {"name": "idle", "loop": true, "transitions": [
        {"to": "mapToSlots", "conditions": [{"parameter": "toSlots", "mode": "If"}]},
        {"to": "mapToCovel", "conditions": [{"parameter": "toCovel", "mode": "If"}]}]},
      {"name": "mapToSlots", "length": 0.5, "transitions": [{"to": "slotsShown", "exitTime": 1}]},
      {"name": "slotsShown", "loop": true},
      {"name": "mapToCovel", "length": 0.5, "transitions": [{"to": "covelShown", "exitTime": 1}]},
      {"name": "covelShown", "loop": true}
    ]
  }]
})";

}  // namespace

CanvasRoot BuildCanvasRoot(Engine::Transform* parent) {
    CanvasRoot root;
    // Holds off waking until the function returns, when the animator and the listeners have their
    // fields set.
    Engine::SceneManager::BuildScope build;
    root.object = Engine::GameObject::Create("CanvasRoot", parent);
    root.animator = root.object->AddComponent<Engine::Animator>();
    // Comes before the state behaviours, which are attached by state names that this controller
    // defines.
    root.animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kCanvasController));
    // The notifier here and the listener below must be given the same channel object, or the
    // handler is not reached.
    root.animator->AddStateBehaviour<Core::Animations::AnimationStateNotifier>("slotsShown")
        ->stateEnterEvent = root.slotsShown;
    root.animator->AddStateBehaviour<Core::Animations::AnimationStateNotifier>("covelShown")
        ->stateEnterEvent = root.covelShown;
    root.transition = root.object->AddComponent<CanvasRootTransitionAnimator>();
    root.transition->animator = root.animator;
    // These names must match the trigger parameters declared in the controller text.
    root.transition->mapToSlotsTrigger = "toSlots";
    root.transition->mapToCovelTrigger = "toCovel";

    auto* toReels = root.object->AddComponent<Core::Events::GameEventAnimationListener>();
    toReels->Event = root.slotsShown;
    toReels->response.Add(root.transition, &CanvasRootTransitionAnimator::HandleMapToReels);
    auto* toCovel = root.object->AddComponent<Core::Events::GameEventAnimationListener>();
    toCovel->Event = root.covelShown;
    toCovel->response.Add(root.transition, &CanvasRootTransitionAnimator::HandleMapToCovel);
    return root;
}

}  // namespace Tovu::Managers
