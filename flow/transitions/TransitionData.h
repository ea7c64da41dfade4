#pragma once

#include <string>

namespace Tovu::Transitions {

// The two players of an attack or a loot transition: player A is the signed-in player, player B the target.
// The transition manager fills it from the player model and the feature's target.
struct TransitionData {
    std::string playerAUrl;   // profile picture address of the signed-in player
    std::string playerBUrl;   // profile picture address of the target
    std::string playerAName;  // display name of the signed-in player
    std::string playerBName;  // display name of the target
};

}  // namespace Tovu::Transitions
