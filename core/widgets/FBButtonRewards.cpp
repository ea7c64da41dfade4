/*
 * Asks for the count at each enable, checking first because calling an empty std::function throws.
 */
#include "core/widgets/FBButtonRewards.h"

#include <string>

namespace Tovu::UI {

void FBButtonRewards::OnEnable() {
    const std::int64_t spins = connectRewards ? connectRewards() : 0;
    rewardText->set_text("+" + std::to_string(spins));
}

}  // namespace Tovu::UI
