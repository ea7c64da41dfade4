#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/features/FeatureController.h"
#include "covel/interfaces/AttackData.h"
#include "engine/base/Ref.h"
#include "server/data/ClaimedReward.h"

namespace Tovu::Covel {

class AttackController;

// The attack feature's place in the game scene: each run makes the attack screen from its template under the
// container, enters it with the spin's attack, and hands its rewards (or failure) on; Dispose removes the
// screen.
class AttackContainer : public Managers::FeatureController<AttackData, std::vector<Rewards::ClaimedReward>> {
public:
    // ---- Set with the container.
    // The TemplateRegistry path of the attack screen (its root carries the AttackController).
    std::string templatePath = "AttackScreen";
    // Whether the first-time tutorial is over; while it is not, the tutorial plays its own attack here and
    // Load does nothing. Unset: over.
    std::function<bool()> isFtueComplete;

    // ---- Run-time state: the screen of the current run; null before the first and once disposed.
    Engine::Ref<AttackController> controller;

    void Activate() override;
    void Dispose() override;

protected:
    void Load() override;
};

}  // namespace Tovu::Covel
