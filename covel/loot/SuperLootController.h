#pragma once

#include <memory>

#include "core/events/GameEvent.h"
#include "covel/loot/LootController.h"
#include "engine/base/Ref.h"

namespace Tovu::Covel {

class SuperLootBottomBarView;

// The super loot screen: the same raid with several spins in a row. The count of spins left drops on each
// press and comes back when the spin is lost to the connection; the coins fly faster, and the looter pet is
// told to pull them.
class SuperLootController : public LootController {
public:
    static constexpr float kSuperCoinsTimeScale = 1.4f;
    static constexpr const char* kSuperLootTrigger = "super_loot";
    static constexpr const char* kSuperLootBlockedTrigger = "super_loot_blocked";

    Engine::Ref<SuperLootBottomBarView> superLootBottomBarView;
    // Raised when the coins start flying (the looter pet pulls them).
    std::shared_ptr<Core::Events::GameEvent> pullCoinsEvent;
    // Raised when the screen's object is disabled.
    std::shared_ptr<Core::Events::GameEvent> superLootExit;
    // The spins left as shown.
    int numberOfSpins = 0;

    void OnSpinButtonClicked() override;
    Engine::Promise<> ShowCoinsAnimation(bool blocked) override;

protected:
    void Load() override;
    void OnDisable() override;
    void OnSpinRecovered() override;

private:
    void ShowCount();
};

}  // namespace Tovu::Covel
