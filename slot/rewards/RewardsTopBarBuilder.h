#pragma once

#include <vector>

#include "engine/scene/Transform.h"
#include "slot/rewards/CollectTypeToToggledTarget.h"
#include "slot/rewards/RewardsTopBar.h"

namespace Tovu::Rewards {

// How the rewards layer sorts: above the popups (the dialogs layer at 100) and the top bar lifted over them
// (150), below the blocking loading overlay (200).
struct RewardsTopBarSorting {
    static constexpr const char* kLayer = "Dialogs";
    static constexpr int kOrder = 180;
};

// Builds the rewards layer under `parent` (the game canvas, or a rectangle on it that fills the screen): a
// canvas of its own over the whole parent, sorting at RewardsTopBarSorting, with the RewardsTopBar on it and,
// as its first child, "CollectMask": a dark full-screen mask that takes the touches it covers, hidden until
// a collect animation switches it on; its fade (a tween animation of its alpha, 0.35 s) switches it off again
// when it ends. `entries` name the top-bar item of each reward type. Everything moved onto the layer draws
// above the mask.
RewardsTopBar* BuildRewardsTopBar(Engine::Transform* parent, std::vector<CollectTypeToToggledTarget> entries);

}  // namespace Tovu::Rewards
