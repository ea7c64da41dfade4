#pragma once

#include "engine/data/TemplateRegistry.h"

namespace Tovu::Slot {

// Where the three coin fountains are registered.
struct CoinsFountainPaths {
    static constexpr const char* Big = "Effects/CoinsFountain/Big";
    static constexpr const char* Medium = "Effects/CoinsFountain/Medium";
    static constexpr const char* Small = "Effects/CoinsFountain/Small";
};

// Registers the three fountains: a burst of coins (the coin icon on each particle; gold discs while the
// picture is missing) thrown upwards and falling back, more, faster and longer for the bigger sizes. Each
// removes itself once its last coin is gone (ParticlesAutoDestroy).
void RegisterCoinsFountainTemplates(Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::Slot
