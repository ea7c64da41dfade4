#pragma once

#include <string>
#include <vector>

#include "core/ui/UIAnimatedItem.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "slot/rewards/CollectTypeToToggledTarget.h"

namespace Tovu::Rewards {

// The rewards layer of the game scene: the layer drawn above the collect mask. While collected rewards fly
// onto their counters, the reward row and the counters involved are moved under this object, and the
// collect animation runs on it (the rewards service finds the first one in the loaded scenes). Its list
// names, per reward type, the top-bar item that shows that type's counter.
//
// Disabling or destroying it stops the collect animation that runs on it; it tells that animation through
// `Stopped`, raised as it is disabled, so the animation can put back what it changed. Main thread only.
class RewardsTopBar : public Engine::Behaviour {
public:
    std::vector<CollectTypeToToggledTarget> list;
    // The dark mask behind the layer.
    Engine::Ref<Engine::GameObject> collectMask;
    // The mask's fade, set up on the mask's object.
    Engine::Ref<Engine::TweenAnimation> fadeAnimation;

    // Raised each time the bar stops being enabled and active (disabled, deactivated, destroyed).
    Engine::Event<> Stopped{Engine::RaisePolicy::Guarded, "RewardsTopBar.Stopped"};

    // Activates or deactivates the mask; switched on, the mask shows at full strength again (its fade is
    // rewound). Nothing without a mask.
    void ToggleMask(bool toggle);
    // Plays the mask's fade; nothing without one.
    void FadeMask();
    // The item of the first entry of that reward type; null when there is none.
    UI::UIAnimatedItem* GetUIAnimatedTarget(const std::string& rewardType) const;

protected:
    void OnDisable() override;
};

}  // namespace Tovu::Rewards
