#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "slot/effects/CoinsFountainTemplates.h"

namespace Tovu::Slot {

// The coin fountains of gold wins on the slot screen: Show plays the sound of the size and creates the
// fountain template of that size under `parent`. The fountain removes itself when its coins are done (the
// registered templates end with ParticlesAutoDestroy); this component never destroys it.
class CoinsFountainEffect : public Engine::Behaviour {
public:
    enum class Type { Big = 0, Medium = 1, Small = 2 };

    // Object template paths (Engine::TemplateRegistry).
    std::string big = CoinsFountainPaths::Big;
    std::string medium = CoinsFountainPaths::Medium;
    std::string small = CoinsFountainPaths::Small;
    Engine::Ref<Engine::Transform> parent;

    void Show(Type type);
    // `big` for Big, `medium` for Medium, `small` for anything else.
    const std::string& GetTemplateByType(Type type) const;
    // "reels_big_coins_win_v2" for Big and Medium, "reels_small_coins_win_v2" for anything else.
    static const char* GetSoundByType(Type type);
};

}  // namespace Tovu::Slot
