/*
 * Builds the three coin fountains from a table of looks and registers a factory for each under its
 * path. One builder serves all sizes: what they share is set there, and what differs comes from
 * the table, so a size is tuned by editing its row.
 */
#include "slot/effects/CoinsFountainTemplates.h"

#include <string>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticlesAutoDestroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "slot/effects/ParticleIcons.h"
#include "slot/gfx/IconArt.h"

namespace Tovu::Slot {

using Engine::GameObject;
using Engine::MinMaxFloat;
using Engine::ParticleSystem;
using Engine::Transform;

namespace {

// The table fills these by position, and speed, lifetime and size have the same type, as do angle
// and width. Swapping two of them here would still compile and silently exchange their values.
struct Fountain {
    const char* name;
    std::vector<ParticleSystem::Burst> bursts;
    MinMaxFloat speed;
    MinMaxFloat lifetime;
    MinMaxFloat size;
    float angle;
    float width;
};

GameObject* Build(Transform* parent, const Fountain& look) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI(look.name, parent);
    GameObject* coinsObject = GameObject::CreateUI("Coins", root->transform());
    auto* coins = coinsObject->AddComponent<ParticleSystem>();
    // Has to reach past the last burst of any look, which is Big's at 0.3 s.
    coins->main.duration = 0.5f;
    // A looping system would keep emitting, and the fountain would never be done and removed.
    coins->main.loop = false;
    coins->main.startLifetime = look.lifetime;
    coins->main.startSpeed = look.speed;
    coins->main.startSize = look.size;
    coins->main.startColor = Engine::Color(1, 0.82f, 0.2f, 1);
    // Canvas units fall like screen pixels: about 1500 units/s^2.
    coins->main.gravityModifier = 150;
    // Room for every burst at once: Big emits the most, 40 + 25 + 20 = 85 coins.
    coins->main.maxParticles = 200;
    coins->emission.rateOverTime = 0;
    coins->emission.bursts = look.bursts;
    coins->shape.shapeType = Engine::ParticleSystemShapeType::Cone;
    coins->shape.angle = look.angle;
    coins->shape.radius = look.width;
    auto* icons = coinsObject->AddComponent<ParticleIcons>();
    icons->icon = GFX::IconArt::Load(GFX::IconArt::Coin);
    // Placed on the root rather than on "Coins", so the whole fountain goes and no empty parent is
    // left.
    root->AddComponent<Engine::ParticlesAutoDestroy>();
    return root;
}

}  // namespace

void RegisterCoinsFountainTemplates(Engine::TemplateRegistry& registry) {
    const std::vector<std::pair<const char*, Fountain>> fountains = {
        {CoinsFountainPaths::Big,
         {"CoinsFountainBig",
          {{0, 40}, {0.15f, 25}, {0.3f, 20}},
          {650, 1000},
          {1.3f, 1.7f},
          {40, 56},
          30,
          40}},
        {CoinsFountainPaths::Medium,
         {"CoinsFountainMedium", {{0, 25}, {0.15f, 15}}, {550, 850}, {1.1f, 1.5f}, {36, 48}, 25, 30}},
        {CoinsFountainPaths::Small,
         {"CoinsFountainSmall", {{0, 12}}, {450, 700}, {0.9f, 1.2f}, {30, 40}, 20, 20}},
    };
    for (const auto& [path, look] : fountains) {
        // The look is captured by copy because the table is local and gone by the time a factory
        // runs.
        registry.Register(path, [look](Transform* parent) { return Build(parent, look); });
    }
}

}  // namespace Tovu::Slot
