#pragma once

#include <memory>

#include "core/events/GameEventArg.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "flow/screens/CanvasRootTransitionAnimator.h"

namespace Tovu::Managers {

// The canvas root of the game scene as the transition manager finds it: an object with an animator whose two
// canvas animations out of the map ("toSlots", "toCovel") end in states that announce their entry on a
// channel of their own, and the CanvasRootTransitionAnimator bound to those channels.
struct CanvasRoot {
    Engine::GameObject* object = nullptr;
    Engine::Animator* animator = nullptr;
    CanvasRootTransitionAnimator* transition = nullptr;
    std::shared_ptr<Core::Events::GameEventArg> slotsShown = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEventArg> covelShown = std::make_shared<Core::Events::GameEventArg>();
};

// How long each of the two canvas animations lasts.
inline constexpr float kCanvasAnimationSeconds = 0.5f;

// Builds the canvas root under `parent` (an active object of the game scene). The animator starts enabled;
// the transition manager switches it off and on with the map.
CanvasRoot BuildCanvasRoot(Engine::Transform* parent);

}  // namespace Tovu::Managers
