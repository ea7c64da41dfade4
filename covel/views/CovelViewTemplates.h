#pragma once

#include "engine/data/TemplateRegistry.h"

namespace Tovu::Covel {

// The built-in resources of the covel view: templates by path and pictures under resources/Art/Covel.
struct CovelViewResources {
    // The smoke over a damaged building: a looping particle system of grey puffs.
    static constexpr const char* Smoke = "Smoke";
    // The construction effect: dust and sparks that loop until faded, with an animator whose "fade" trigger
    // fades it, the auto-destroy that removes it once its particles are done and the loop controller.
    static constexpr const char* BuildAnimation = "BuildAnimationPrefab";
    // The portrait of the player who damaged a building (an AttackerView).
    static constexpr const char* AttackerPortrait = "AttackerPortrait";
    // Where the building views' built-in dirt and underlay pictures are: "<ArtFolder><name>".
    static constexpr const char* ArtFolder = "Art/Covel/";
};

// Registers the builders of "Smoke", "BuildAnimationPrefab" and "AttackerPortrait".
void RegisterCovelViewTemplates(Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::Covel
