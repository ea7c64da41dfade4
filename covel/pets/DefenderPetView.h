#pragma once

#include "covel/pets/PetView.h"

namespace Tovu::Covel {

// The defender's meter. Unlike the attacker and looter, whose super mode the slot flow opens with their
// super attack or loot, the defender enters super mode by itself as soon as its bar has filled.
class DefenderPetView : public PetView {
public:
    // Never asks the flow to wait.
    bool OnProgressAnimationComplete() override;
};

}  // namespace Tovu::Covel
