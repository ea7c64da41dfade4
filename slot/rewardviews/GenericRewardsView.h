#pragma once

#include <memory>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "server/data/RewardItem.h"
#include "slot/gfx/AnimationData.h"
#include "slot/interfaces/IRewardsService.h"
#include "slot/rewardviews/DebugRewardsData.h"
#include "slot/rewardviews/RewardLayoutType.h"
#include "slot/rewardviews/RewardTheme.h"
#include "slot/rewardviews/RewardView.h"

namespace Tovu::UI {

// A reward row: the component that turns a list of reward items into one reward view per item, made from
// the view templates of the rewards service (gold, spins, letter token), with every card pack of the list
// grouped into one multi-pack view at the end. Each view wears the row's theme, layout, effect flags, text
// offset and number format. The views open at once (the row's useScaleAnimation picks the opening), or when
// first enabled when the row is inactive, or fly in: from the views of another row (`Set(rewards,
// sources)`) or from a position (`Set(rewards, from)`).
//
// Setting the same reward types again (position by position) while every view is visible keeps the views
// and their openings; they show the new items (their quantities) and the promise is resolved at once. A
// reward type that has no view (xp, shield, the pet progress types, an unknown pack type) is left out of the
// row with a warning; a view kind the template table lacks is left out with an error line. Neither ever
// throws out of Set, and a failed fly-in is logged while the promise still resolves. Main thread only.
class GenericRewardsView : public Engine::Behaviour {
public:
    static constexpr const char* kNoViews = "rewardViews field is null!";
    static constexpr const char* kMissingView = "rewardViews field has null elements!";

    // Fly-in source of the test creation.
    Engine::Ref<Engine::Transform> debugSource;
    RewardLayoutType layoutType = RewardLayoutType::Horizontal;
    RewardTheme layoutTheme = RewardTheme::Dark;
    std::vector<bool> activeEffects = {false, false, false};
    Engine::Vec2 offset;
    // Fly data of the views that come from elsewhere (none: each view's own debugAnimationData).
    std::shared_ptr<GFX::AnimationData> externalSourceAnimationData;
    // The row's automatic layout; unset: the layout group of the row's own object, when it wakes.
    Engine::Ref<Engine::LayoutGroup> layoutGroup;
    bool useShortNumberFormat = true;
    bool useScaleAnimation = false;
    // The views in creation order, the multi-pack view last.
    std::vector<Engine::Ref<RewardView>> rewardViews;
    std::shared_ptr<DebugRewardsData> debugRewardsData;
    // The items the row shows.
    Rewards::RewardItemList data;
    // Where the view templates come from; unset: the registered rewards service, when the row wakes or is
    // first set.
    std::shared_ptr<Rewards::IRewardsService> rewardsService;

    std::vector<Engine::Ref<RewardView>>& RewardViews() { return rewardViews; }

    // Builds the row; the source views (of another row) fly into the new views of their type, one after
    // another, and the promise resolves when they have landed (at once without sources). The views that a
    // source flies into do not open on their own; neither does the multi-pack view when a source is a card
    // pack view.
    Engine::Promise<> Set(const Rewards::RewardItemList& rewards,
                          const std::vector<Engine::Ref<RewardView>>& sources);
    // Builds the row; with `from`, no view opens on its own: one after another each opens with scale and
    // flies in from `from`, and the promise resolves when the last has landed (at once without `from`).
    Engine::Promise<> Set(const Rewards::RewardItemList& rewards, Engine::Transform* from);
    Engine::Promise<> Set(const Rewards::RewardItemList& rewards) { return Set(rewards, nullptr); }
    // Forgets the items and destroys the views and every other child of the row.
    void Clear();
    // Clears the row and builds it from debugRewardsData, flying in from `from` (or debugSource).
    Engine::Promise<> DebugCreate(Engine::Transform* from);

    // True only when the row has views, all of them visible, and items of the same types in the same order
    // (quantities aside).
    bool IsDataEqual(const Rewards::RewardItemList& items) const;

    // Apply the row's settings again to its views after its fields were changed: everything, or only the
    // effect flags. The last two stop at the first missing view ("rewardViews field has null elements!");
    // the theme change on a row without views logs "rewardViews field is null!".
    void OnLayoutTypeChange();
    void OnLayoutThemeChange();
    void OnEffectToggleChange();

protected:
    void Awake() override;

private:
    Engine::Promise<> Build(const Rewards::RewardItemList& rewards,
                            const std::vector<Engine::Ref<RewardView>>& sources, Engine::Transform* from);
    // The views show the new items of the same types.
    void Refresh(const Rewards::RewardItemList& rewards);
    bool FindService();
    RewardView* CreateView(const Rewards::RewardItem& item);
    RewardView* CreatePackRewards(const Rewards::RewardItemList& rewards);
    void Open(RewardView& view) const;
    void ApplySettings(RewardView& view) const;
    void SetLayoutEnabled(bool enabled) const;
};

}  // namespace Tovu::UI
