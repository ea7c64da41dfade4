#pragma once

#include "engine/async/Routine.h"

namespace Tovu::Covel {

// The three pet meters beside the reels (attacker, looter, defender) as the slot machine drives them after a
// result: it asks whether a meter is in super mode and waits on its bar or super-mode animations. The
// routines run on the caller's routine.
class IPetsView {
public:
    virtual ~IPetsView() = default;

    virtual bool AttackerIsSuper() const = 0;
    virtual bool LooterIsSuper() const = 0;
    virtual bool DefenderIsSuper() const = 0;

    virtual Engine::Routine AnimateAttackBar() = 0;
    virtual Engine::Routine AnimateLootBar() = 0;
    virtual Engine::Routine AnimateDefenseBar() = 0;
    virtual Engine::Routine EnterSuperAttackAnimation() = 0;
    virtual Engine::Routine EnterSuperLootAnimation() = 0;
};

}  // namespace Tovu::Covel
