/*
 * Hands the rewards to the view as they came, an empty optional included, and resolves the promise
 * on a close request.
 */
#include "flow/surfacing/GenericBonusRewardPopup.h"

namespace Tovu::Surfacing {

void GenericBonusRewardPopup::ClosePopupRequested() {
    PromisePopup::ClosePopupRequested();
    Resolve();
}

void GenericBonusRewardPopup::HandlePopupData(const std::optional<Rewards::RewardItemList>& data) {
    if (UI::RewardsView* view = rewardsView.Get()) {
        view->SetRewards(data);
    }
}

}  // namespace Tovu::Surfacing
