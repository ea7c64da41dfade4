#pragma once

#include <optional>

#include "core/popups/PromisePopup.h"
#include "engine/base/Ref.h"
#include "server/data/RewardItem.h"
#include "slot/rewardviews/RewardsView.h"

namespace Tovu::Surfacing {

// A bonus of rewards over any screen: its rewards view shows the rewards it is given (no list hides the
// rewards view; rewards that have no view are left out with a warning). It only shows them: nothing is
// claimed or collected. Closing resolves it.
class GenericBonusRewardPopup : public Core::PromisePopup<std::optional<Rewards::RewardItemList>> {
public:
    Engine::Ref<UI::RewardsView> rewardsView;

protected:
    void OnAwake() override {}
    void ClosePopupRequested() override;
    void HandlePopupData(const std::optional<Rewards::RewardItemList>& data) override;
};

}  // namespace Tovu::Surfacing
