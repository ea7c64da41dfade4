/*
 * Switches and fades the mask and looks up counters by reward type, reading its references on each
 * call, so a missing mask or fade makes the call do nothing.
 */
#include "slot/rewards/RewardsTopBar.h"

namespace Tovu::Rewards {

void RewardsTopBar::ToggleMask(bool toggle) {
    Engine::GameObject* mask = collectMask.Get();
    if (mask == nullptr) {
        return;
    }
    if (toggle) {
        if (Engine::TweenAnimation* fade = fadeAnimation.Get()) {
            fade->Rewind();
        }
    }
    mask->SetActive(toggle);
}

void RewardsTopBar::FadeMask() {
    if (Engine::TweenAnimation* fade = fadeAnimation.Get()) {
        fade->Play();
    }
}

UI::UIAnimatedItem* RewardsTopBar::GetUIAnimatedTarget(const std::string& rewardType) const {
    for (const CollectTypeToToggledTarget& entry : list) {
        if (entry.rewardType == rewardType) {
            // The first match decides, even if its item is gone.
            return entry.target.Get();
        }
    }
    return nullptr;
}

void RewardsTopBar::OnDisable() {
    Stopped.Raise();
}

}  // namespace Tovu::Rewards
