#pragma once

#include <memory>

#include "core/variables/IntVar.h"
#include "covel/pets/PetsView.h"
#include "engine/scene/Transform.h"
#include "server/models/PetProgressModel.h"
#include "server/timers/ICountdownTimerService.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Covel {

// What the pet meters of the slot screen read.
struct PetsWiring {
    std::shared_ptr<User::PetProgressModel> attacker;
    std::shared_ptr<User::PetProgressModel> looter;
    std::shared_ptr<User::PetProgressModel> defender;
    std::shared_ptr<Core::IntVar> betMultiplier;
    // Unset: the registered services, looked up when the meters are enabled.
    std::shared_ptr<Timers::ICountdownTimerService> timerService;
    std::shared_ptr<Audio::ISoundService> soundService;
};

// Lays out the three pet meters of the 540 x 960 slot screen under `parent` (a full-screen rectangle): a row
// of attacker, looter and defender between the reels and the next-loot panel, each with its pet, its bar
// ("AttackerBar", "LooterBar", "DefenderBar", the targets of the slot's fly effects), the excess bubble, the
// super-mode countdown and glow; the defender also carries the loot-protected badge. The meters are enabled
// once wired, so they show the models as they stand.
PetsView* BuildPetsView(Engine::Transform* parent, const PetsWiring& wiring);

}  // namespace Tovu::Covel
