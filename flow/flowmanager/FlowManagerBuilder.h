#pragma once

#include <functional>
#include <memory>

#include "core/variables/BoolVar.h"
#include "engine/scene/GameObject.h"
#include "flow/flowmanager/FlowManager.h"
#include "flow/flowmanager/IFlowTutorial.h"

namespace Tovu::Managers {

// What the game scene hands to its flow manager beyond the shared objects it takes itself.
struct FlowManagerWiring {
    // The tutorial switch; none counts as off.
    std::shared_ptr<Core::BoolVar> ftueEnabled;
    // The tutorial run and tips; none: the tutorial never runs.
    std::shared_ptr<IFlowTutorial> tutorial;
    // Sets up the notifications; unset: nothing to set up.
    std::function<void()> notificationInitializer;
    // Whether the covel stories replace the covel report list.
    bool covelStoriesEnabled = false;
};

// Adds the flow manager to the game scene's root (the object tagged "GameSceneRoot", which also carries the
// transition manager), inside the caller's build scope, and binds it to the shared channels: the attack and
// loot channels to RequestAttack and RequestLoot, the restart channel to Restart. Returns the component.
FlowManager* BuildFlowManager(Engine::GameObject* root, const FlowManagerWiring& wiring);

}  // namespace Tovu::Managers
