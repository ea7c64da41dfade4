#pragma once

#include "engine/async/Routine.h"

namespace Tovu::UI {
class UIAnimatedItem;
}

namespace Tovu::Challenges {

// The slot-side step of the live challenge after every spin: the points fly to the challenge bar, the bar
// fills and its reward popups follow when due. It hides the dark mask on every path. The routine runs on
// the caller's routine.
class ISlotChallengeController {
public:
    virtual ~ISlotChallengeController() = default;
    virtual Engine::Routine HandleChallengeRewards(UI::UIAnimatedItem* darkMask) = 0;
};

}  // namespace Tovu::Challenges
