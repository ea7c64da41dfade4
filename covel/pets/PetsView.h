#pragma once

#include "covel/interfaces/IPetsView.h"
#include "covel/pets/DefenderPetView.h"
#include "covel/pets/PetView.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Covel {

// The three pet meters beside the reels, as the slot flow drives them. A missing meter makes its steps end
// at once and reads as not super.
class PetsView : public Engine::Behaviour, public IPetsView {
public:
    Engine::Ref<PetView> looter;
    Engine::Ref<PetView> attacker;
    Engine::Ref<DefenderPetView> defender;

    PetView* Looter() const { return looter.Get(); }
    PetView* Attacker() const { return attacker.Get(); }
    DefenderPetView* Defender() const { return defender.Get(); }

    bool AttackerIsSuper() const override;
    bool LooterIsSuper() const override;
    bool DefenderIsSuper() const override;

    Engine::Routine AnimateAttackBar() override;
    Engine::Routine AnimateLootBar() override;
    Engine::Routine AnimateDefenseBar() override;
    Engine::Routine EnterSuperAttackAnimation() override;
    Engine::Routine EnterSuperLootAnimation() override;
};

}  // namespace Tovu::Covel
