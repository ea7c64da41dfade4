/*
 * Keeps the number of spins left in step with the player's presses and passes each change to the
 * bottom bar, while the base controller does the loading and spinning.
 */
#include "covel/loot/SuperLootController.h"

#include "covel/loot/SuperLootBottomBarView.h"

namespace Tovu::Covel {

void SuperLootController::Load() {
    // Taken from the data before the base class loads, so the base already runs with this screen's
    // count.
    numberOfSpins = data.numberOfSpins;
    ShowCount();
    LootController::Load();
}

void SuperLootController::OnDisable() {
    LootController::OnDisable();
    if (superLootExit) {
        superLootExit->Raise();
    }
}

void SuperLootController::OnSpinButtonClicked() {
    // Lowered before Spin, so a recovery adds one back to the reduced number.
    numberOfSpins -= 1;
    ShowCount();
    Spin();
}

void SuperLootController::OnSpinRecovered() {
    // The spin the press took was never played: the player still has it.
    numberOfSpins += 1;
    ShowCount();
}

Engine::Promise<> SuperLootController::ShowCoinsAnimation(bool blocked) {
    if (pullCoinsEvent) {
        pullCoinsEvent->Raise();
    }
    const LootAnimationData timings = animationData ? *animationData : LootAnimationData{};
    return PlayCoins(kSuperCoinsTimeScale, blocked ? kSuperLootBlockedTrigger : kSuperLootTrigger,
                     timings.GetAnimationDuration(true, blocked));
}

void SuperLootController::ShowCount() {
    if (superLootBottomBarView) {
        superLootBottomBarView->UpdateNumberOfSpins(numberOfSpins);
    }
}

}  // namespace Tovu::Covel
