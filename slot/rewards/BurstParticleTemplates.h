#pragma once

#include "engine/data/TemplateRegistry.h"

namespace Tovu::Rewards {

// Where the burst particles of the collect animation are registered; the rewards service's template table
// (resources/RewardsService.json, "map") names them by the template kinds ExplodeGold and ExplodeSpin.
struct BurstParticlePaths {
    static constexpr const char* Gold = "Rewards/ExplodeGold";
    static constexpr const char* Spin = "Rewards/ExplodeSpin";
};

// Registers the burst particles: "Rewards/ExplodeGold" (coins) and "Rewards/ExplodeSpin" (spin arrows), each
// a small rectangle whose root holds the CollectAnimationView it flies with (the burst gives it its fly
// data) and a ViewToggle over its three looks: the icon, a smaller icon, and a sparkle. While an icon's
// picture is missing its image draws as a plain box of the icon's colour.
void RegisterBurstParticleTemplates(Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::Rewards
