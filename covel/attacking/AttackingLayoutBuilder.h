#pragma once

#include <memory>

#include "core/events/GameEventArg.h"
#include "covel/attacking/AttackingLayout.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "slot/interfaces/IHapticsService.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Covel {

// What the attack screen hands the layout it builds.
struct AttackingLayoutWiring {
    std::shared_ptr<Core::Events::GameEventArg> screenShakeEvent;
    std::shared_ptr<Audio::ISoundService> soundService;
    std::shared_ptr<Haptics::IHapticsService> hapticsService;
    // A super attack screen: the attacker's pet stands beside the cannon.
    bool super = false;
};

// The template paths of the layout's parts.
struct AttackingLayoutTemplates {
    static constexpr const char* Bomb = "Attack/Bomb";
    static constexpr const char* Boom = "Attack/Boom";
    static constexpr const char* Shield = "Attack/Shield";
    static constexpr const char* Defender = "Attack/Defender";
};

// Registers the bomb, explosion, shield and defender templates (again, replacing earlier ones).
void RegisterAttackingTemplates(Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

// Makes the attacking layout under `parent` (a full-screen rect laid out for 540 x 960): the cannon at the
// bottom centre, its spawn point, the up target above the top edge, the defender holder, the super-defence
// bomb target and, with `super`, the attacker's pet; registers the part templates when they are missing.
// Returns the layout component, on an object named "AttackingLayout".
AttackingLayout* BuildAttackingLayout(Engine::Transform* parent, const AttackingLayoutWiring& wiring);

}  // namespace Tovu::Covel
