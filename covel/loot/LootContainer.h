#pragma once

#include <string>
#include <vector>

#include "core/features/FeatureController.h"
#include "engine/base/Ref.h"
#include "server/data/ClaimedReward.h"
#include "server/records/covel/LootActionResponse.h"

namespace Tovu::Covel {

class LootController;

// The loot feature's place in the game scene: each run makes the loot screen (the super one for a super
// loot) from its template under the container, enters it and hands its result or failure on; Dispose
// removes the screen.
class LootContainer
    : public Managers::FeatureController<LootActionResponse, std::vector<Rewards::ClaimedReward>> {
public:
    static constexpr const char* kSuperLootType = "superLoot";

    // ---- Set with the container: the TemplateRegistry paths of the two screens.
    std::string lootTemplatePath = "LootScreen";
    std::string superlootTemplatePath = "SuperLoot";

    // ---- Run-time state: the screen of the current run; null once disposed.
    Engine::Ref<LootController> lootController;

    void Activate() override;
    void Dispose() override;

protected:
    void Load() override;
};

}  // namespace Tovu::Covel
