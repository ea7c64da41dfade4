#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace Tovu::Covel {

// A strip that shows the gold an attack won, for screens that want it under the covel.
class AttackBottomBar : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> WinAmountText;

    // Writes the amount as plain decimal text (no grouping, no rounding).
    void SetData(int winAmount);
};

}  // namespace Tovu::Covel
