#pragma once

#include <memory>
#include <string>

#include "core/events/GameEventArg.h"
#include "engine/data/TemplateRegistry.h"
#include "server/models/SpinConfig.h"

namespace Tovu::GFX {

// Where the fly effect of a collect type is registered: "Effects/Fly/<collect type>".
struct FlyEffectPaths {
    static constexpr const char* kPrefix = "Effects/Fly/";
    static std::string Of(const std::string& collectType) { return kPrefix + collectType; }
};

// Registers the slot's fly effects, each a template whose root holds its AnimatedView:
//  - "Spins": a SpinsAnimatedView that pops the spin icon with the spins text of its record in place, with a
//    short sparkle burst, and resolves when its animator reaches its end state (0.8 s); it brings
//    `spinConfig` up to date and raises `extraSpinsEvent` (either may be null: then nothing happens there).
//    It does not move, but like every flight it needs a "Spins" marker in the scene to start;
//  - "AttackerBar", "LooterBar", "DefenderBar": the attack, loot and shield icon;
//  - "Shield1", "Shield2", "Shield3", "Shields": the shield icon;
//  - "TopBarGold": the coin icon; "SpinsBar", "TopBarSpins": the spin icon;
//    each a CollectAnimationView flying in tween mode (0.6 to 0.8 s, shrinking as it lands) with a sparkle
//    trail that fades out at the destination.
// Icons come from IconArt; while one is missing its image draws as a plain box of the icon's colour.
void RegisterFlyEffectTemplates(std::shared_ptr<User::SpinConfig> spinConfig = nullptr,
                                std::shared_ptr<Core::Events::GameEventArg> extraSpinsEvent = nullptr,
                                Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::GFX
