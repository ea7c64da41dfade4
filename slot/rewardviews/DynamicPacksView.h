#pragma once

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "server/data/RewardItem.h"
#include "slot/gfx/MultiPackAnimationView.h"
#include "slot/interfaces/IRewardsService.h"
#include "slot/rewardviews/DebugRewardsData.h"
#include "slot/rewardviews/RewardView.h"

namespace Tovu::UI {

// The one view of a reward row that shows all its card packs: one, two or three pack views (the pack
// templates of the rewards service) in the slot set that fits their number. Its reward type is "cardPack".
// Its multi-pack flight (GFX::MultiPackAnimationView on the same object) switches its effects off before the
// packs leave.
class DynamicPacksView : public RewardView, public GFX::IMultiPackView {
public:
    static constexpr const char* kTooManyPacks = "More than 3 packs are not supported at the moment";
    static constexpr const char* kOutOfSlots = "RewardsLayer doesn't support more than 3 packs";

    // The slots of one, two and three packs.
    std::vector<Engine::Ref<Engine::Transform>> onePackView;
    std::vector<Engine::Ref<Engine::Transform>> twoPackView;
    std::vector<Engine::Ref<Engine::Transform>> threePackView;
    // The holder of the slots, moved up or down by the row's layout.
    Engine::Ref<Engine::RectTransform> root;
    float yOffsetVertical = 0;
    float yOffsetHorizontal = 65;
    std::shared_ptr<DebugRewardsData> debugRewards;
    // Where the pack templates come from; unset: the registered rewards service, when the view is filled.
    std::shared_ptr<Rewards::IRewardsService> rewardsService;

    // Empties every slot, then puts one pack view per unit of each item's base quantity, in order, into the
    // slot set of the total. A total outside 1 to 3, or a set with too few slots, is logged and the view
    // keeps what it holds at that point. A pack whose type has no view is left out with a warning.
    void Set(const std::vector<std::shared_ptr<Rewards::RewardItem>>& packItems);
    using RewardView::Set;
    // Every slot loses its children and is deactivated.
    void Clean();
    // Fills the view with the card packs of debugRewards.
    void DebugSet();

    void OnThemeChange() override {}
    // Vertical moves root to the height yOffsetVertical, horizontal to yOffsetHorizontal; no layout leaves
    // it.
    void OnLayoutTypeChange() override;
    void HideEffects() override { RewardView::HideEffects(); }

private:
    const std::vector<Engine::Ref<Engine::Transform>>* SlotsFor(std::int64_t total) const;
};

}  // namespace Tovu::UI
