#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"
#include "server/data/RewardItem.h"
#include "slot/rewardviews/RewardView.h"

namespace Tovu::Rewards {

// What a tap-to-collect popup shows and collects. Either rewards still waiting under a claim token (set
// `claimableSource`; a tap claims them first), or rewards already granted (set `rewardItems`; a tap only runs
// the collect animation).
struct TapToCollectData {
    // Empty: the popup keeps its own title.
    std::string title;
    // Empty: no subtitle.
    std::string subtitle;
    // The claim source whose rewards are shown and claimed.
    std::string claimableSource;
    // Raise the counters of the rewards above the collect mask while the popup is open.
    bool showCollectTargets = false;
    // Test mode: the row shows its test rewards and the server is never called.
    bool debug = false;
    // The confetti and its sound.
    bool showConfetti = true;
    // Rewards to show; empty: the claimable rewards of `claimableSource`.
    RewardItemList rewardItems;
    // Views of another row that fly into the popup's row.
    std::vector<Engine::Ref<UI::RewardView>> sourceRewardView;
    // Where the popup's views fly in from; takes precedence over `sourceRewardView`.
    Engine::Ref<Engine::Transform> from;
    // The collect animation dims the screen behind the counters.
    bool withCollectMask = true;
    // Text of an extra ribbon under the title; empty: no ribbon.
    std::string ribbonSubtitle;
    // Template path of extra graphics (the super-covel variant); empty: none.
    std::string extraGraphics;
};

}  // namespace Tovu::Rewards
