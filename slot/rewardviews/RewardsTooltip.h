#pragma once

#include "core/widgets/InfoBubble.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "server/data/RewardItem.h"
#include "slot/rewardviews/GenericRewardsView.h"

namespace Tovu::UI {

// A bubble that shows a row of rewards (the album's token gift uses it).
class RewardsTooltip : public Engine::Behaviour {
public:
    Engine::Ref<InfoBubble> infoBubble;
    Engine::Ref<GenericRewardsView> rewardsView;

    // Fills the row with the rewards (no views to fly in from) and shows the bubble; the bubble closes by
    // itself, and its promise is not handed out.
    void Show(const Rewards::RewardItemList& rewards);
};

}  // namespace Tovu::UI
