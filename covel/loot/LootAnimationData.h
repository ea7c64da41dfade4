#pragma once

namespace Tovu::Covel {

// The loot screen's timings, in seconds of game time (the coins wait on the screen's promise timer, which
// runs at the raised time scale) except `defenderEnterDelay`, which is a real-time delay.
struct LootAnimationData {
    float blockedPullCoinsDuration = 2;
    float blockedSuperPullCoinsDuration = 2;
    float pullCoinsDuration = 3.9f;
    float superPullCoinsDuration = 3.977f;
    // How long the defender waits after appearing before it raises its shield.
    float defenderEnterDelay = 0;

    float GetAnimationDuration(bool isSuper, bool isBlocked) const {
        if (isBlocked) {
            return isSuper ? blockedSuperPullCoinsDuration : blockedPullCoinsDuration;
        }
        return isSuper ? superPullCoinsDuration : pullCoinsDuration;
    }
};

}  // namespace Tovu::Covel
